#pragma once
// What the host and a plug-in worker say to each other (see wire.h for the
// framing).  The worker loads the plug-in, introduces it, then answers one
// request at a time.
//
//   worker -> host  'H' hello: interface, export mask, name bytes, version
//                   'E' the plug-in could not be loaded: message
//   host -> worker  'T' think: Rvs: PositionString; zug: 64 board bytes,
//                       own code, opponent code, initial move_x, move_y
//                   'A' about, 'S' setup: the window argument is null
//                   'Q' quit: zug_finish where exported, then unload
//   worker -> host  'R' think reply: Rvs: reply-is-null flag, reply bytes;
//                       zug: move_x, move_y, remark-is-null flag, remark bytes
//                   'I' the integer result of about or setup
#include <cstdint>
#include <string>

namespace host {

enum class Interface { kRvs = 1, kZug = 2 };

// The exports a host knows, one bit each.
enum ExportBit : uint32_t {
  kRvsThink = 1u << 0,
  kRvsInfo = 1u << 1,
  kRvsVersion = 1u << 2,
  kRvsClientOpeningBook = 1u << 3,
  kZugThink = 1u << 8,
  kZugName = 1u << 9,
  kZugVersion = 1u << 10,
  kZugAbout = 1u << 11,
  kZugSetup = 1u << 12,
  kZugInit = 1u << 13,
  kZugFinish = 1u << 14,
};

struct ExportName {
  ExportBit bit;
  const char* name;
};

inline constexpr ExportName kKnownExports[] = {
    {kRvsThink, "RvsThink"},      {kRvsInfo, "RvsInfo"},
    {kRvsVersion, "RvsVersion"},  {kRvsClientOpeningBook, "RvsClientOpeningBook"},
    {kZugVersion, "zug_version"}, {kZugName, "zug_name"},
    {kZugAbout, "zug_about"},     {kZugThink, "zug_think"},
    {kZugSetup, "zug_setup"},     {kZugInit, "zug_init"},
    {kZugFinish, "zug_finish"},
};

// Replies and remarks longer than this are cut: no engine writes more than a
// few dozen bytes, and an unterminated string must not be read for ever.
constexpr size_t kMaxPluginText = 4096;

// Runs in the worker process: loads `path`, serves requests on `fd` until the
// host says quit or goes away.  Returns the process exit code.
int ServePlugin(int fd, const std::string& path);

}  // namespace host
