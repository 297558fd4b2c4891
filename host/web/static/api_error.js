// A request the page's own back end refuses, with the status and message
// the server would answer (host/web/api_error.h).
export class ApiError extends Error {
  constructor(status, message) {
    super(message);
    this.status = status;
  }
}
