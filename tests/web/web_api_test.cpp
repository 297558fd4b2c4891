// The web server's JSON API through a real HTTP client: each endpoint, its
// refusals, a crashing engine, and a match followed through its events.
#include <gtest/gtest.h>
#include <httplib.h>

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <thread>

#include "game/game_board.h"
#include "host/notation/ggf.h"
#include "host/notation/position_text.h"
#include "host/web/web_server.h"
#include "host_test_support.h"

namespace {

using Json = nlohmann::json;

// The start position as a GGF board.
const std::string kStartBoard = "BO[8 " + std::string(27, '-') + "O*" + std::string(6, '-') + "*O" +
                                std::string(27, '-') + " *]";

std::string BrokenPath() { return std::string(BROKEN_DIR) + "/Broken.rvs"; }

// A server on a free port of 127.0.0.1 offering Otter and the broken Rvs
// plug-in, whose behaviour each test sets before it plays.
class WebApi : public ::testing::Test {
 protected:
  // Port 0 lets the system pick a free port, which Bind returns, so test runs side by side do not
  // collide. The 2-second limit ends a hanging engine soon, and the 4096-byte limit is small
  // enough for a test body to exceed.
  void SetUp() override {
    host::web::ServeOptions options;
    options.port = 0;
    options.jobs = 2;
    options.time_limit = 2.0;
    options.max_body = 4096;
    std::vector<std::string> skipped;
    // The order of the paths matters: Otter comes first and Broken second in the engine list and
    // in the expected error text.
    auto roster = host::web::EngineRoster::Load({host_test::OtterPath(), BrokenPath()}, &skipped);
    ASSERT_EQ(roster.engines().size(), 2u);
    server_ = std::make_unique<host::web::WebServer>(std::move(roster), options);
    std::string error;
    port_ = server_->Bind(&error);
    ASSERT_GT(port_, 0) << error;
    thread_ = std::thread([this] { server_->Run(); });
    client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
    // A move request is answered only after the engine has replied, so the client waits far longer
    // than the 2-second engine limit.
    client_->set_read_timeout(60, 0);
  }
  // Runs even when SetUp stopped at an ASSERT, hence both checks: server_ may be null and the
  // thread not started. Stop must come before join, because the thread stays in Run until the
  // server stops.
  void TearDown() override {
    if (server_) server_->Stop();
    if (thread_.joinable()) thread_.join();
  }

  // Status and JSON body of a request; the body is sent as JSON unless a
  // content type is given.
  std::pair<int, Json> Call(const std::string& method, const std::string& path,
                            const std::string& body = "",
                            const std::string& type = "application/json") {
    httplib::Result result = method == "GET" ? client_->Get(path.c_str())
                                             : client_->Post(path.c_str(), body, type.c_str());
    // The failure is recorded here because the status 0 returned without an answer would pass the
    // "below 300" check in Ok.
    if (!result) {
      ADD_FAILURE() << method << " " << path << ": no answer";
      return {0, Json()};
    }
    // With exceptions off, a body that is not JSON becomes a discarded value, on which contains()
    // is false, instead of ending the test with a throw.
    return {result->status, Json::parse(result->body, nullptr, false)};
  }
  // A null body is sent as an empty one. The check is an EXPECT, so an error reply is still
  // returned and the caller goes on with it.
  Json Ok(const std::string& method, const std::string& path, const Json& body = nullptr) {
    auto [status, json] = Call(method, path, body.is_null() ? "" : body.dump());
    EXPECT_LT(status, 300) << method << " " << path << ": " << json.dump();
    return json;
  }
  Json NewGame(const std::string& engine, const std::string& colour) {
    return Ok("POST", "/api/play", {{"engine", engine}, {"colour", colour}});
  }

  std::unique_ptr<host::web::WebServer> server_;
  int port_ = -1;
  std::thread thread_;
  std::unique_ptr<httplib::Client> client_;
  // The server runs in this process, so variables set through env_ are in its environment too.
  host_test::ScopedEnv env_;
};

// Checks a game's state against the host's own board replayed from its moves.
void ExpectStateFollowsTheRules(const Json& state) {
  game::Position p = game::StartPosition();
  for (const Json& move : state["moves"]) {
    const std::string square = move["square"];
    ASSERT_EQ(move["colour"], host::ColourName(p.to_move));
    if (square == "pass") {
      ASSERT_EQ(game::LegalMoves(p), 0u) << "a pass although there is a move";
      game::Pass(p);
      continue;
    }
    const int index = game::ParseSquare(square);
    std::vector<std::string> flips;
    // Flips are computed before Play, which changes the board they depend on. The lists are
    // compared in order, so the server must name the squares in the order Squares gives.
    for (int s : game::Squares(game::Flips(p.Own(), p.Other(), index))) {
      flips.push_back(game::SquareName(s));
    }
    EXPECT_EQ(move["flips"].get<std::vector<std::string>>(), flips) << square;
    ASSERT_TRUE(game::Play(p, index)) << square << " is illegal";
  }
  EXPECT_EQ(state["position"], host::FormatBoard(p));
  std::vector<std::string> legal;
  // A forfeited game takes no more moves, so its list must be empty even where the board still has
  // legal squares.
  if (!state.contains("forfeit")) {
    for (int s : game::Squares(game::LegalMoves(p))) legal.push_back(game::SquareName(s));
  }
  EXPECT_EQ(state["legal"].get<std::vector<std::string>>(), legal);
}

TEST_F(WebApi, ListsTheEnginesAndServesThePage) {
  const Json list = Ok("GET", "/api/engines");
  ASSERT_EQ(list["engines"].size(), 2u);
  EXPECT_EQ(list["engines"][0]["id"], "Otter");
  EXPECT_EQ(list["engines"][0]["interface"], "Rvs");
  EXPECT_EQ(list["engines"][1]["id"], "Broken");
  EXPECT_EQ(list["jobs"], 2);

  for (const char* path : {"/", "/board.js", "/style.css"}) {
    const httplib::Result page = client_->Get(path);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200) << path;
    EXPECT_FALSE(page->body.empty()) << path;
  }
  EXPECT_NE(client_->Get("/")->get_header_value("Content-Type").find("text/html"),
            std::string::npos);
  const auto [status, body] = Call("GET", "/nothing.js");
  EXPECT_EQ(status, 404);
  EXPECT_TRUE(body.contains("error"));
}

TEST_F(WebApi, AWholeGameAgainstOtterFollowsTheRulesAndDownloadsAsGgf) {
  Json state = NewGame("Otter", "black");
  EXPECT_EQ(state["human"], "black");
  EXPECT_EQ(state["moves"].size(), 0u);
  // Each reply already holds Otter's answer, so the loop expects a running game to come back with
  // black to move and at least one legal square. back() needs that: it is undefined on an empty
  // array.
  while (!state["over"].get<bool>()) {
    ExpectStateFollowsTheRules(state);
    ASSERT_EQ(state["to_move"], "black");
    // The last legal square: a different game from Otter's own choices.
    state = Ok("POST", "/api/play/" + state["id"].get<std::string>() + "/move",
               {{"square", state["legal"].back()}});
  }
  ExpectStateFollowsTheRules(state);
  EXPECT_FALSE(state["result"].get<std::string>().empty());
  EXPECT_FALSE(state["transcript"].get<std::string>().empty());
  bool engine_remarked = false;
  for (const Json& move : state["moves"]) engine_remarked |= move.contains("remark");
  EXPECT_TRUE(engine_remarked);

  const httplib::Result ggf =
      client_->Get(("/api/play/" + state["id"].get<std::string>() + "/ggf").c_str());
  ASSERT_TRUE(ggf);
  EXPECT_NE(ggf->get_header_value("Content-Disposition").find("attachment"), std::string::npos);
  std::string error;
  const auto parsed = host::ParseGgf(ggf->body, &error);
  ASSERT_TRUE(parsed) << error;
  // Checks the download without the play API: the record is parsed and replayed, and its last
  // board must equal the position in the state.
  const auto final = host::ReplayGgf(*parsed, &error);
  ASSERT_TRUE(final) << error;
  EXPECT_EQ(host::FormatBoard(*final), state["position"]);
  EXPECT_EQ(parsed->properties.at("PB"), "human");
  EXPECT_EQ(parsed->properties.at("PW"), "Otter");
}

// With the person as white the engine opens, so the move count goes 1, 3, 5 as each request adds
// the person's move and the answer. Two undos lead back through 3 to 1. The third is refused with
// 409, because the one move left is the engine's.
TEST_F(WebApi, UndoTakesBackThePersonsMoveAndTheAnswer) {
  Json state = NewGame("Otter", "white");
  ASSERT_EQ(state["moves"].size(), 1u);  // the engine opened
  EXPECT_EQ(state["moves"][0]["by"], "engine");
  const std::string id = state["id"];
  const Json first = state;
  state = Ok("POST", "/api/play/" + id + "/move", {{"square", state["legal"][0]}});
  const Json second = state;
  state = Ok("POST", "/api/play/" + id + "/move", {{"square", state["legal"][0]}});
  ASSERT_EQ(state["moves"].size(), 5u);

  state = Ok("POST", "/api/play/" + id + "/undo");
  EXPECT_EQ(state["position"], second["position"]);
  EXPECT_EQ(state["moves"], second["moves"]);
  state = Ok("POST", "/api/play/" + id + "/undo");
  EXPECT_EQ(state["position"], first["position"]);
  EXPECT_EQ(state["moves"].size(), 1u);
  const auto [status, body] = Call("POST", "/api/play/" + id + "/undo");
  EXPECT_EQ(status, 409);
  EXPECT_NE(body["error"].get<std::string>().find("no move of yours"), std::string::npos);
}

TEST_F(WebApi, ACrashingEngineForfeitsItsGameAndTheServerGoesOn) {
  // Broken answers once and then crashes: its reply to f5 arrives, its reply to the second move
  // does not.
  env_.Set("BROKEN_RVS_MODE", "crash").Set("BROKEN_RVS_AFTER", "1");
  Json state = NewGame("Broken", "black");
  const std::string id = state["id"];
  state = Ok("POST", "/api/play/" + id + "/move", {{"square", "f5"}});
  ASSERT_FALSE(state["over"].get<bool>());
  // The request itself succeeds: the crash is reported in the game's state, not as an HTTP error.
  state = Ok("POST", "/api/play/" + id + "/move", {{"square", state["legal"][0]}});
  EXPECT_TRUE(state["over"].get<bool>());
  EXPECT_NE(state["forfeit"].get<std::string>().find("SIGSEGV"), std::string::npos);
  EXPECT_NE(state["result"].get<std::string>().find("64-0, black wins by forfeit"),
            std::string::npos);
  // A forfeited game is closed, so neither undo nor a move may reopen it.
  EXPECT_EQ(Call("POST", "/api/play/" + id + "/undo").first, 409);
  EXPECT_EQ(Call("POST", "/api/play/" + id + "/move", R"({"square":"d3"})").first, 409);
  EXPECT_EQ(Ok("GET", "/api/engines")["engines"].size(), 2u);
}

// Refused requests: the status, a message naming the fault, and a server
// that keeps serving.
TEST_F(WebApi, RefusesBadRequestsWithAClearMessage) {
  // The cases that name this game rely on its start position: no move has been made, so black's
  // legal squares are d3 c4 f5 e6 and undo has nothing to take back.
  const std::string game = NewGame("Otter", "black")["id"];
  const std::string play = "/api/play/" + game;
  struct Case {
    std::string method, path, body, type;
    int status;
    std::string message;
  };
  const std::string json = "application/json";
  // The statuses follow a pattern: 400 for a request with a wrong shape or value, 422 for a square
  // or record that cannot be applied, 404 for an unknown id and 409 for a state that forbids the
  // action. Each message is only a part of the expected text. The replay case needs the raw string
  // delimiter x, because its text contains a bracket followed by a quote, which would end a plain
  // raw string.
  const std::vector<Case> cases = {
      {"POST", "/api/play", "{\"engine\": ", json, 400, "malformed JSON"},
      {"POST", "/api/play", "[1, 2]", json, 400, "must be a JSON object"},
      {"POST", "/api/play", R"({"engine":"Otter","colour":"black"})", "text/plain", 415,
       "application/json"},
      {"POST", "/api/play", R"({"colour":"black"})", json, 400, "\"engine\" is missing"},
      {"POST", "/api/play", R"({"engine":"Nobody","colour":"black"})", json, 400,
       "unknown engine \"Nobody\"; the engines are: Otter, Broken"},
      {"POST", "/api/play", R"({"engine":")" + host_test::OtterPath() + R"(","colour":"black"})",
       json, 400, "unknown engine"},
      {"POST", "/api/play", R"({"engine":"Otter","colour":"red"})", json, 400,
       "\"black\" or \"white\""},
      {"POST", "/api/play", R"({"engine":7,"colour":"black"})", json, 400, "must be a string"},
      {"POST", "/api/play", "{\"engine\":\"" + std::string(5000, 'x') + "\"}", json, 413,
       "larger than 4096 bytes"},
      {"POST", play + "/move", R"({"square":"a1"})", json, 422,
       "a1 is not a legal move for black; legal: d3 c4 f5 e6"},
      {"POST", play + "/move", R"({"square":"z9"})", json, 422, "not a square"},
      {"POST", play + "/move", R"({"square":null})", json, 400, "must be a string"},
      {"POST", play + "/undo", "", json, 409, "no move of yours"},
      {"GET", "/api/play/999", "", json, 404, "no game 999"},
      {"POST", "/api/play/999/move", R"({"square":"f5"})", json, 404, "no game 999"},
      {"POST", "/api/watch", R"({"engines":["Otter"]})", json, 400, "at least two"},
      {"POST", "/api/watch", R"({"engines":["Otter","Otter"]})", json, 400, "chosen twice"},
      {"POST", "/api/watch", R"({"engines":"Otter"})", json, 400, "list of engine ids"},
      {"POST", "/api/watch", R"({"engines":["Otter","Broken"],"games":3})", json, 400,
       "even number"},
      {"GET", "/api/watch/999", "", json, 404, "no match"},
      {"POST", "/api/replay", R"({"ggf":"hello"})", json, 422, "not a GGF Othello record"},
      {"POST", "/api/replay", R"({"ggf":"(;GM[Othello]TY[8])" + kStartBoard + R"x(B[a1];)"})x",
       json, 422, "does not replay"},
      {"POST", "/api/think", R"({"engine":"Otter","position":"f5z9"})", json, 400, "\"position\""},
      {"POST", "/api/think", R"({"engine":"Otter","position":")" + std::string(64, 'X') + R"( O"})",
       json, 409, "game is over"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method + " " + c.path + " " + c.body.substr(0, 60));
    const auto [status, body] = Call(c.method, c.path, c.body, c.type);
    EXPECT_EQ(status, c.status);
    // Must be an ASSERT: body is const, and operator[] with a missing key is undefined on a const
    // object.
    ASSERT_TRUE(body.is_object() && body.contains("error")) << body.dump();
    EXPECT_NE(body["error"].get<std::string>().find(c.message), std::string::npos) << body["error"];
  }
  EXPECT_EQ(Ok("GET", play)["moves"].size(), 0u);  // nothing refused changed the game
}

TEST_F(WebApi, ReplayStepsThroughARecordAndThinkAnswersForAnyPosition) {
  // Otter against itself through the play API would need a person; a fixed
  // line with a pass is enough here.
  const std::string line = "f5d6c3d3c4f4f6f3e6e7";
  std::string error;
  const auto parsed = host::ParseTranscript(line, &error);
  ASSERT_TRUE(parsed) << error;
  std::string ggf = "(;GM[Othello]PC[here]PB[Someone]PW[Other]RE[?]TY[8]" + kStartBoard;
  game::Position p = game::StartPosition();
  // The tag is taken from p before the move is played, since playing changes the side to move. The
  // line becomes B[f5]W[d6]B[c3] and so on.
  for (int square : parsed->moves) {
    ggf += std::string(p.to_move == game::Colour::Black ? "B[" : "W[") +
           (square == host::kPass ? "PA" : game::SquareName(square)) + "]";
    // Pass returns void, and both branches of the conditional must then be void, hence the cast on
    // Play.
    square == host::kPass ? game::Pass(p) : (void)game::Play(p, square);
  }
  ggf += ";)";
  const Json record = Ok("POST", "/api/replay", {{"ggf", ggf}});
  EXPECT_EQ(record["properties"]["PB"], "Someone");
  // steps holds the state after each move, and start the state before the first, so the last step
  // must equal the parsed final position.
  ASSERT_EQ(record["steps"].size(), parsed->moves.size());
  EXPECT_EQ(record["start"]["position"], host::FormatBoard(game::StartPosition()));
  EXPECT_EQ(record["steps"].back()["position"], host::FormatBoard(parsed->final));
  EXPECT_EQ(record["steps"][0]["move"]["square"], "f5");
  // f5 encloses e5 between itself and the black disc on d5.
  EXPECT_EQ(record["steps"][0]["move"]["flips"], Json::array({"e5"}));

  const Json answer = Ok("POST", "/api/think",
                         {{"engine", "Otter"}, {"position", record["steps"].back()["position"]}});
  const int square = game::ParseSquare(answer["square"]);
  // An ASSERT, so that a negative index does not reach SquareBit below.
  ASSERT_GE(square, 0);
  EXPECT_TRUE(game::LegalMoves(parsed->final) & game::SquareBit(square));
  EXPECT_EQ(answer["side"], host::ColourName(parsed->final.to_move));

  // Black has no move here; white is asked instead.
  game::Position blocked;  // white a1, black b1: only white's c1
  // SquareIndex takes the column first, so (1, 0) is b1. White encloses b1 by playing c1, while
  // black cannot enclose a1 in the corner. The game is not over, so the server must pass for black
  // instead of answering 409.
  blocked.white = game::SquareBit(game::SquareIndex(0, 0));
  blocked.black = game::SquareBit(game::SquareIndex(1, 0));
  blocked.to_move = game::Colour::Black;
  const Json passed =
      Ok("POST", "/api/think", {{"engine", "Otter"}, {"position", host::FormatBoard(blocked)}});
  EXPECT_EQ(passed["passed"], "black");
  EXPECT_EQ(passed["side"], "white");
}

// Reads the server-sent events of a match to its end.
std::vector<std::pair<std::string, Json>> ReadEvents(httplib::Client& client,
                                                     const std::string& path) {
  std::vector<std::pair<std::string, Json>> events;
  std::string buffer;
  bool done = false;
  // The receiver gets whatever bytes have arrived, which may be half an event or several. buffer
  // keeps the unfinished tail until the blank line that ends the event comes.
  client.Get(path.c_str(), [&](const char* data, size_t length) {
    buffer.append(data, length);
    for (size_t end; (end = buffer.find("\n\n")) != std::string::npos;) {
      const std::string block = buffer.substr(0, end);
      buffer.erase(0, end + 2);
      std::string type;
      std::string payload;
      std::istringstream lines(block);
      for (std::string line; std::getline(lines, line);) {
        // From "event: done" the 7-character prefix is cut and "done" remains. A later data line
        // would replace an earlier one, so an event must carry its JSON on one line.
        if (line.rfind("event: ", 0) == 0) type = line.substr(7);
        if (line.rfind("data: ", 0) == 0) payload = line.substr(6);
      }
      if (type.empty()) continue;  // a keep-alive comment
      events.emplace_back(type, Json::parse(payload));
      done = type == "done";
    }
    // Returning false makes httplib cancel the request, so reading ends with the done event even
    // if the server keeps the connection open.
    return !done;
  });
  return events;
}

TEST_F(WebApi, AMatchIsFollowedLiveToItsCrosstable) {
  // Broken stops answering after its first moves, so each game ends by the time limit. That leaves
  // move events to check and keeps the match running long enough for the next request to find it
  // busy.
  env_.Set("BROKEN_RVS_MODE", "hang").Set("BROKEN_RVS_AFTER", "3");
  const Json run = Ok("POST", "/api/watch", {{"engines", {"Otter", "Broken"}}, {"games", 2}});
  ASSERT_EQ(run["games"].size(), 2u);
  // Broken hangs until the time limit: the match is still on.
  const auto [busy, message] = Call("POST", "/api/watch", R"({"engines":["Otter","Broken"]})");
  EXPECT_EQ(busy, 409);

  const auto events =
      ReadEvents(*client_, "/api/watch/" + run["id"].get<std::string>() + "/events");
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front().first, "snapshot");
  EXPECT_EQ(events.back().first, "done");
  // The stream may start after the first moves: the snapshot's boards come first.
  std::map<size_t, game::Position> boards;
  // Boards are keyed by game number, because the events of games played at the same time may be
  // interleaved.
  for (const Json& playing : events.front().second["playing"]) {
    const std::optional<game::Position> board =
        host::ParsePosition(playing["position"].get<std::string>(), nullptr);
    ASSERT_TRUE(board);
    boards[playing["game"].get<size_t>()] = *board;
  }
  std::set<size_t> finished;
  for (const auto& [type, data] : events) {
    if (type == "move") {
      const size_t game = data["game"];
      // A game's end event must come after its last move.
      EXPECT_FALSE(finished.count(game));
      // try_emplace keeps a board that came from the snapshot or earlier moves, and adds a start
      // position for a game first seen here. Although a local variable is named game, game:: still
      // means the namespace, because variables are ignored in the lookup before "::".
      game::Position& p = boards.try_emplace(game, game::StartPosition()).first->second;
      const std::string square = data["move"]["square"];
      square == "pass" ? game::Pass(p) : (void)game::Play(p, game::ParseSquare(square));
      EXPECT_EQ(data["position"], host::FormatBoard(p));
    } else if (type == "game") {
      finished.insert(data["game"].get<size_t>());
      EXPECT_NE(data["forfeit"].get<std::string>().find("time limit"), std::string::npos);
    }
  }
  EXPECT_EQ(finished.size(), 2u);
  const Json standings = events.back().second["standings"];
  EXPECT_EQ(standings["done"], 2);
  ASSERT_EQ(standings["rows"].size(), 2u);
  EXPECT_EQ(standings["rows"][0]["id"], "Otter");  // Broken forfeits both
  EXPECT_EQ(standings["rows"][0]["total"]["wins"], 2);
  // Two wins give 2.0 points. The entry of an engine against itself is null.
  EXPECT_EQ(standings["rows"][0]["against"][1]["points"], 2.0);
  EXPECT_TRUE(standings["rows"][0]["against"][0].is_null());
  EXPECT_EQ(standings["forfeits"].size(), 2u);
  EXPECT_TRUE(Ok("GET", "/api/watch/" + run["id"].get<std::string>())["finished"].get<bool>());
}

// A second server on the same port must fail, not share it: with both
// listening, requests alternate between them and games vanish at random.
TEST_F(WebApi, ASecondServerOnTheSamePortIsRefused) {
  host::web::ServeOptions options;
  // The port the first server holds, not 0, so that Bind has to meet the conflict.
  options.port = port_;
  std::vector<std::string> skipped;
  host::web::WebServer second(host::web::EngineRoster::Load({host_test::OtterPath()}, &skipped),
                              options);
  std::string error;
  EXPECT_EQ(second.Bind(&error), -1);
  EXPECT_NE(error.find("address already in use"), std::string::npos) << error;
  // The first one still answers every request.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Ok("GET", "/api/engines")["engines"].size(), 2u);
}

}  // namespace
