// The web server's JSON API through a real HTTP client: each endpoint, its
// refusals, a crashing engine, and a match followed through its events.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <thread>

extern char** environ;

#include "game/game_board.h"
#include "host/notation/ggf.h"
#include "host/notation/position_text.h"
#include "host/plugins/plugin.h"
#include "host/plugins/plugin_values.h"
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
  virtual std::vector<std::string> Plugins() const {
    return {host_test::OtterPath(), BrokenPath()};
  }
  virtual host::web::ServeOptions Options() const {
    host::web::ServeOptions options;
    options.port = 0;
    options.jobs = 2;
    options.time_limit = 2.0;
    options.max_body = 4096;
    return options;
  }
  void SetUp() override {
    const host::web::ServeOptions options = Options();
    std::vector<std::string> skipped;
    auto roster = host::web::EngineRoster::Load(host_test::Lineup(Plugins()), &skipped);
    ASSERT_EQ(roster.engines().size(), Plugins().size());
    server_ = std::make_unique<host::web::WebServer>(std::move(roster), options);
    std::string error;
    port_ = server_->Bind(&error);
    ASSERT_GT(port_, 0) << error;
    thread_ = std::thread([this] { server_->Run(); });
    client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
    client_->set_read_timeout(60, 0);
  }
  void TearDown() override {
    if (server_) server_->Stop();
    if (thread_.joinable()) thread_.join();
  }

  // Status and JSON body of a request; the body is sent as JSON unless a
  // content type is given.
  std::pair<int, Json> Call(const std::string& method, const std::string& path,
                            const std::string& body = "",
                            const std::string& type = "application/json") {
    return Call(method, path, body, type, {});
  }
  std::pair<int, Json> Call(const std::string& method, const std::string& path,
                            const std::string& body, const std::string& type,
                            const httplib::Headers& headers) {
    httplib::Result result = method == "GET"
                                 ? client_->Get(path.c_str(), headers)
                                 : client_->Post(path.c_str(), headers, body, type.c_str());
    if (!result) {
      ADD_FAILURE() << method << " " << path << ": no answer";
      return {0, Json()};
    }
    return {result->status, Json::parse(result->body, nullptr, false)};
  }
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
  const std::string game = NewGame("Otter", "black")["id"];
  const std::string play = "/api/play/" + game;
  struct Case {
    std::string method, path, body, type;
    int status;
    std::string message;
  };
  const std::string json = "application/json";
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
      {"POST", "/api/replay", R"({"ggf":"hello"})", json, 422, "neither a GGF record"},
      {"POST", "/api/replay", R"x({"record":"(;GM[Chess];)"})x", json, 422,
       "not a GGF Othello record"},
      {"POST", "/api/replay", R"({"record":"f5d6c3 f5"})", json, 422, "move 4"},
      {"POST", play + "/back", R"({"moves":1})", json, 422, "has 0 moves"},
      {"POST", play + "/back", R"({"moves":-1})", json, 400, "number of moves"},
      {"POST", "/api/watch", R"({"engines":["Otter","Broken"],"pace_ms":-5})", json, 400,
       "pace_ms"},
      {"POST", "/api/hints", R"({"engine":"Otter","position":"f5"})", json, 422,
       "Otter gives no values"},
      {"POST", "/api/hints", R"({"engine":"Otter","position":"f5z9"})", json, 400, "\"position\""},
      {"POST", "/api/evaluate", R"({"engine":"Otter","positions":"f5"})", json, 400,
       "list of at most 130"},
      {"POST", "/api/evaluate", R"({"engine":"Otter","positions":["f5", 3]})", json, 400,
       "\"positions\"[1]"},
      {"GET", "/api/watch/999/games/1/ggf", "", json, 404, "no match"},
      {"POST", "/api/replay", R"({"ggf":"(;GM[Othello]TY[8])" + kStartBoard + R"x(B[a1];)"})x",
       json, 422, "does not replay"},
      {"POST", "/api/think", R"({"engine":"Otter","position":"f5z9"})", json, 400, "\"position\""},
      {"POST", "/api/think", R"({"engine":"Otter","position":")" + std::string(64, 'X') + R"( O"})",
       json, 409, "game is over"},
      {"POST", play + "/back", R"({"moves":1e400})", json, 400,
       "a number in the body is too large"},
      {"POST", "/api/play", "{\"engine\": 1e99999}", json, 400, "too large"},
      {"POST", "/api/play", R"({"engine":"a\u0000b","colour":"black"})", json, 400,
       std::string("unknown engine \"a\0b\"", 19)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method + " " + c.path + " " + c.body.substr(0, 60));
    const auto [status, body] = Call(c.method, c.path, c.body, c.type);
    EXPECT_EQ(status, c.status);
    ASSERT_TRUE(body.is_object() && body.contains("error")) << body.dump();
    EXPECT_NE(body["error"].get<std::string>().find(c.message), std::string::npos) << body["error"];
    EXPECT_EQ(body["error"].get<std::string>().find("json.exception"), std::string::npos);
  }
  EXPECT_EQ(Ok("GET", play)["moves"].size(), 0u);
  // Ids are 128 random bits, not a count another client could guess.
  const std::string other = NewGame("Otter", "black")["id"];
  for (const std::string& id : {game, other}) {
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
  }
  EXPECT_NE(game, other);  // nothing refused changed the game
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
  options.port = port_;
  std::vector<std::string> skipped;
  host::web::WebServer second(
      host::web::EngineRoster::Load(host_test::Lineup({host_test::OtterPath()}), &skipped),
      options);
  std::string error;
  EXPECT_EQ(second.Bind(&error), -1);
  EXPECT_NE(error.find("address already in use"), std::string::npos) << error;
  // The first one still answers every request.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Ok("GET", "/api/engines")["engines"].size(), 2u);
}

// Only this server's own page and names reach it: a page elsewhere can send
// requests neither with its Origin nor through a name of its own that
// resolves here (DNS rebinding: the Host header then carries that name).
TEST_F(WebApi, RequestsForAnotherSiteAreRefused) {
  const std::string port = std::to_string(port_);
  struct Case {
    std::string method, host, origin;
    int status;
  };
  const std::vector<Case> cases = {
      {"GET", "attacker.example", "", 403},
      {"GET", "attacker.example:" + port, "", 403},
      {"POST", "attacker.example:" + port, "http://attacker.example:" + port, 403},
      {"GET", "127.0.0.1:" + port, "http://attacker.example", 403},
      {"POST", "127.0.0.1:" + port, "http://attacker.example", 403},
      {"POST", "127.0.0.1:" + port, "null", 403},
      {"GET", "127.0.0.1:1", "", 403},  // another port: another server's page
      {"GET", "localhost.attacker.example:" + port, "", 403},
      {"GET", "127.0.0.1:" + port, "", 200},
      {"GET", "localhost:" + port, "", 200},
      {"GET", "[::1]:" + port, "", 200},
      {"POST", "127.0.0.1:" + port, "http://127.0.0.1:" + port, 201},
      {"POST", "LOCALHOST:" + port, "http://localhost:" + port, 201},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method + " Host: " + c.host + " Origin: " + c.origin);
    httplib::Headers headers = {{"Host", c.host}};
    if (!c.origin.empty()) headers.emplace("Origin", c.origin);
    const bool get = c.method == "GET";
    const auto [status, body] =
        Call(c.method, get ? "/api/engines" : "/api/play",
             get ? "" : R"({"engine":"Otter","colour":"black"})", "application/json", headers);
    EXPECT_EQ(status, c.status);
    if (c.status == 403) {
      ASSERT_TRUE(body.contains("error")) << body.dump();
      EXPECT_NE(body["error"].get<std::string>().find("refused"), std::string::npos);
    }
  }
  // The page itself is refused too, not only the API.
  const httplib::Result page = client_->Get("/", {{"Host", "attacker.example"}});
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 403);
}

// Every answer, served, refused or not found, forbids being framed by
// another site's page and having its type guessed.
TEST_F(WebApi, EveryAnswerForbidsFramingAndSniffing) {
  const struct {
    std::string method, path, body;
    httplib::Headers headers;
    int status;
  } cases[] = {
      {"GET", "/", "", {}, 200},
      {"GET", "/board.js", "", {}, 200},
      {"GET", "/api/engines", "", {}, 200},
      {"GET", "/nothing.js", "", {}, 404},
      {"GET", "/api/play/999", "", {}, 404},
      {"GET", "/", "", {{"Host", "attacker.example"}}, 403},
      {"POST", "/api/play", "{", {}, 400},
      {"POST", "/api/play", std::string(5000, ' '), {}, 413},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method + " " + c.path);
    const httplib::Result answer =
        c.method == "GET" ? client_->Get(c.path.c_str(), c.headers)
                          : client_->Post(c.path.c_str(), c.headers, c.body, "application/json");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, c.status);
    EXPECT_EQ(answer->get_header_value("X-Frame-Options"), "DENY");
    EXPECT_EQ(answer->get_header_value("Content-Security-Policy"), "frame-ancestors 'none'");
    EXPECT_EQ(answer->get_header_value("X-Content-Type-Options"), "nosniff");
  }
}

// A server with a token (as beyond loopback) answers only requests that
// carry it: in the address once, then in the cookie that answer set.
class WebToken : public WebApi {
 protected:
  void SetUp() override {
    token_ = "0123456789abcdef0123456789abcdef0123456789abcdef";
    WebApi::SetUp();
  }
  host::web::ServeOptions Options() const override {
    host::web::ServeOptions options = WebApi::Options();
    options.token = token_;
    return options;
  }
  std::string token_;
};

TEST_F(WebToken, RequestsWithoutTheTokenAreRefused) {
  const std::string cookie = "reversi-token-" + std::to_string(port_);
  const std::string wrong = std::string(token_.size() - 1, '0') + "1";
  struct Case {
    std::string path;
    httplib::Headers headers;
    int status;
  };
  const std::vector<Case> cases = {
      {"/api/engines", {}, 403},
      {"/", {}, 403},
      {"/api/engines?token=" + wrong, {}, 403},
      {"/api/engines?token=", {}, 403},
      {"/api/engines?token=" + token_.substr(1), {}, 403},
      {"/api/engines", {{"Cookie", cookie + "=" + wrong}}, 403},
      {"/api/engines", {{"Cookie", "reversi-token-1=" + token_}}, 403},  // another server's
      {"/api/engines", {{"Cookie", "other=1; " + cookie + "=" + token_}}, 200},
      {"/api/engines?token=" + token_, {}, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const httplib::Result answer = client_->Get(c.path.c_str(), c.headers);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, c.status);
    if (c.status == 403) {
      EXPECT_NE(answer->body.find("needs its token"), std::string::npos) << answer->body;
      EXPECT_EQ(answer->body.find(token_), std::string::npos);
    }
  }
  // The page opened from the printed address leaves the cookie, which then
  // serves alone.
  const httplib::Result page = client_->Get(("/?token=" + token_).c_str());
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  const std::string set = page->get_header_value("Set-Cookie");
  EXPECT_EQ(set.rfind(cookie + "=" + token_ + ";", 0), 0u) << set;
  EXPECT_NE(set.find("HttpOnly"), std::string::npos) << set;
  EXPECT_NE(set.find("SameSite=Strict"), std::string::npos) << set;
  const auto [status, body] = Call("POST", "/api/play", R"({"engine":"Otter","colour":"black"})",
                                   "application/json", {{"Cookie", cookie + "=" + token_}});
  EXPECT_EQ(status, 201) << body.dump();
}

TEST_F(WebApi, PlayGoesBackToAnyEarlierPositionOfThePersonAndOn) {
  Json state = NewGame("Otter", "black");
  const std::string id = state["id"];
  for (int i = 0; i < 3 && !state["over"].get<bool>(); ++i) {
    state = Ok("POST", "/api/play/" + id + "/move", {{"square", state["legal"][0]}});
  }
  const size_t played = state["moves"].size();
  ASSERT_GE(played, 6u);
  ASSERT_EQ(state["steps"].size(), played);
  EXPECT_EQ(state["steps"][1]["move"]["square"], state["moves"][1]["square"]);
  const Json at_two = state["steps"][1];
  ASSERT_EQ(at_two["to_move"], "black");
  // After the engine's answer (move 2) black is to move again.
  state = Ok("POST", "/api/play/" + id + "/back", {{"moves", 2}});
  EXPECT_EQ(state["moves"].size(), 2u);
  EXPECT_EQ(state["position"], at_two["position"]);
  ExpectStateFollowsTheRules(state);
  state = Ok("POST", "/api/play/" + id + "/move", {{"square", state["legal"].back()}});
  ExpectStateFollowsTheRules(state);
  EXPECT_EQ(state["moves"].size(), 4u);
  // After move 1 the engine is to move: not a position to play on from.
  const auto [status, body] = Call("POST", "/api/play/" + id + "/back", R"({"moves":1})");
  EXPECT_EQ(status, 422);
  EXPECT_NE(body["error"].get<std::string>().find("not to move"), std::string::npos);
}

TEST_F(WebApi, ReplayReadsGgfTheHostsTxtRecordsAndTranscripts) {
  // A whole game: Otter's own moves against the person's first legal ones.
  Json state = NewGame("Otter", "black");
  const std::string id = state["id"];
  state = Ok("POST", "/api/play/" + id + "/move", {{"square", state["legal"][0]}});
  // A game still being played has no result in its record yet.
  const std::string unfinished = client_->Get(("/api/play/" + id + "/ggf").c_str())->body;
  EXPECT_EQ(unfinished.find("RE["), std::string::npos) << unfinished;
  EXPECT_NE(unfinished.find("PW[Otter]TY[8]"), std::string::npos) << unfinished;
  while (!state["over"].get<bool>()) {
    state = Ok("POST", "/api/play/" + id + "/move", {{"square", state["legal"][0]}});
  }
  const std::string ggf = client_->Get(("/api/play/" + id + "/ggf").c_str())->body;
  EXPECT_NE(ggf.find("RE["), std::string::npos) << ggf;
  const std::string transcript = state["transcript"];
  const int black = state["score"]["black"], white = state["score"]["white"];
  const std::string result = black == white
                                 ? "draw 32–32"
                                 : std::string(black > white ? "black" : "white") + " wins " +
                                       std::to_string(std::max(black, white)) + "–" +
                                       std::to_string(std::min(black, white));
  const std::string txt =
      "# black: human\n# white: Otter\n# result: " + state["result"].get<std::string>() + "\n" +
      transcript + "\n";
  struct Case {
    std::string text, format, black;
  };
  const std::vector<Case> cases = {
      {ggf, "ggf", "human"},
      // A game server's numbered record, as the GGF reader takes it.
      {"1 " + ggf + "\n", "ggf", "human"},
      {"12 " + ggf + " 13 (;GM[Othello];)\n", "ggf", "human"},
      {txt, "txt", "human"},
      {"# black: (;human\n# result: x\n" + transcript + "\n", "txt", "(;human"},
      {transcript, "transcript", ""},
      {"  " + transcript.substr(0, 8) + " " + transcript.substr(8) + "\n", "transcript", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format + ": " + c.text.substr(0, 40));
    const Json record = Ok("POST", "/api/replay", {{"record", c.text}});
    EXPECT_EQ(record["format"], c.format);
    EXPECT_EQ(record["black"], c.black);
    EXPECT_EQ(record["result"], result);
    ASSERT_EQ(record["steps"].size(), state["steps"].size());
    EXPECT_EQ(record["steps"].back()["position"], state["position"]);
    for (size_t i = 0; i < record["steps"].size(); ++i) {
      EXPECT_EQ(record["steps"][i]["move"]["square"], state["moves"][i]["square"]) << i;
    }
  }
  // An unfinished game says so, with the record's own result.
  const Json part = Ok("POST", "/api/replay", {{"record", "# result: +T\nf5d6"}});
  EXPECT_EQ(part["result"], "black 3, white 3, not played to the end (result in the record: +T)");
}

// A middle game (24 discs, black to move) and one with 9 empty squares.
const std::string kMiddleGame = "d3c5b6d2c4c3c2f3f4g3d1b2a2e1e3b5c6b7c1b4";
const std::string kLateGame =
    "d3c5b6d2c4c3c2f3f4g3d1b2a2e1e3b5c6b7c1b4e6b1c7f6g2d8g6a3a7h1a6f2d6d7e2f5b3h6h7a5a4g5h2f1g1h3"
    "a1h8g4h5c8";

// Kite, Ember and Otter: the engines with values and one without.
class WebAnalysis : public WebApi {
 protected:
  std::vector<std::string> Plugins() const override {
    return {host_test::OtterPath(), std::string(PLUGIN_DIR) + "/Kite.rvs",
            std::string(PLUGIN_DIR) + "/Ember.zug"};
  }
};

// The hints are the engine's own values of each move at the depth of the
// move it plays, best first (before, they were its answers to the positions
// after each move, and their best was not always its move): the first is the
// move /api/think plays with the value it reports, and the graph's value of
// the position is that value too.
TEST_F(WebAnalysis, TheBestHintIsTheMoveAndValueOfThink) {
  const Json list = Ok("GET", "/api/engines");
  EXPECT_FALSE(list["engines"][0]["values"].get<bool>());  // Otter
  EXPECT_TRUE(list["engines"][1]["values"].get<bool>());
  EXPECT_TRUE(list["engines"][2]["values"].get<bool>());

  std::string error;
  // Black to move after white's pass, 11 empty squares.
  std::optional<game::Position> after_pass = host::ParsePosition(
      "e6f6g6e3d3c6f4d2e2f7c3g5c2d6h6d1e7h5e1g3f8g7h8e8c4g8h2f3f2f1d7d8c1g1h1g4f5b3b7b5g2h7c7b1c8"
      "h3h4a8a1",
      &error);
  ASSERT_TRUE(after_pass) << error;
  ASSERT_FALSE(game::LegalMoves(*after_pass));
  game::Pass(*after_pass);
  // Openings, a middle game, 11 empty squares (searched), 9 (solved), a pass.
  const std::vector<std::string> positions = {
      "f5",        "f5d6",
      kMiddleGame, kLateGame.substr(0, kLateGame.size() - 4),
      kLateGame,   host::FormatBoard(*after_pass)};
  for (const char* engine : {"Kite", "Ember"}) {
    for (const std::string& text : positions) {
      SCOPED_TRACE(std::string(engine) + " on " + text);
      const std::optional<game::Position> position = host::ParsePosition(text, &error);
      ASSERT_TRUE(position) << error;
      const Json hints = Ok("POST", "/api/hints", {{"engine", engine}, {"position", text}});
      ASSERT_EQ(hints["moves"].size(),
                static_cast<size_t>(game::CountDiscs(game::LegalMoves(*position))));
      double previous = 1e9;
      for (const Json& hint : hints["moves"]) {
        EXPECT_LE(hint["value"].get<double>(), previous) << hint;  // best first
        previous = hint["value"];
      }
      const Json think = Ok("POST", "/api/think", {{"engine", engine}, {"position", text}});
      EXPECT_EQ(hints["moves"][0]["square"], think["square"]);
      const double value = std::string(engine) == "Kite"
                               ? think["score"].get<double>()
                               : *host::EmberStateValue(think["remark"].get<std::string>());
      EXPECT_DOUBLE_EQ(hints["moves"][0]["value"].get<double>(), value);
      const Json graph = Ok("POST", "/api/evaluate", {{"engine", engine}, {"positions", {text}}});
      EXPECT_DOUBLE_EQ(graph["values"][0]["black"].get<double>(),
                       position->to_move == game::Colour::Black ? value : -value);
    }
  }
  const std::optional<game::Position> parsed_middle = host::ParsePosition(kMiddleGame, &error);
  ASSERT_TRUE(parsed_middle) << error;
  const game::Position middle = *parsed_middle;

  // Ember's values come from its remark; near the end they are exact.
  const Json ember =
      Ok("POST", "/api/hints", {{"engine", "Ember"}, {"position", host::FormatBoard(middle)}});
  ASSERT_FALSE(ember["moves"].empty());
  EXPECT_TRUE(ember["moves"][0]["value"].is_number());
  // 9 empty squares: Kite solves them.
  const std::optional<game::Position> late = host::ParsePosition(kLateGame, &error);
  ASSERT_TRUE(late) << error;
  ASSERT_EQ(64 - game::CountDiscs(late->black | late->white), 9);
  const Json solved = Ok(
      "POST", "/api/evaluate",
      {{"engine", "Kite"}, {"positions", {kMiddleGame, kLateGame, std::string(64, 'X') + " O"}}});
  EXPECT_FALSE(solved["values"][0]["exact"].get<bool>());
  EXPECT_TRUE(solved["values"][1]["black"].is_number());
  EXPECT_TRUE(solved["values"][1]["exact"].get<bool>());
  EXPECT_EQ(solved["values"][2]["black"], 64.0);  // over: the margin, without asking
  EXPECT_TRUE(solved["values"][2]["exact"].get<bool>());
  // The solved values are whole discs, and the hints there say so.
  const double margin = solved["values"][1]["black"];
  EXPECT_EQ(margin, std::round(margin));
  const Json exact_hints = Ok("POST", "/api/hints", {{"engine", "Kite"}, {"position", kLateGame}});
  ASSERT_FALSE(exact_hints["moves"].empty());
  for (const Json& hint : exact_hints["moves"]) EXPECT_TRUE(hint["exact"].get<bool>()) << hint;
  EXPECT_EQ(Call("POST", "/api/hints",
                 R"({"engine":"Kite","position":")" + std::string(64, 'O') + R"( X"})")
                .first,
            409);
}

// A paced match shows its moves one by one; Stop ends it and keeps the games
// played (the games run at the engines' speed, the pace is the display's:
// by the first game's end on show the others may be over too), which
// download as GGF.
TEST_F(WebAnalysis, AMatchAtAPaceStopsWithItsGamesKept) {
  const Json run =
      Ok("POST", "/api/watch", {{"engines", {"Otter", "Kite"}}, {"games", 4}, {"pace_ms", 15}});
  const std::string id = run["id"];
  EXPECT_EQ(run["pace_ms"], 15);
  ASSERT_EQ(run["games"].size(), 4u);
  EXPECT_EQ(run["games"][0]["state"], "waiting");
  // Each game's graph draws Kite's values, in discs, whoever has black.
  for (const Json& game : run["games"]) {
    EXPECT_EQ(game["graph"], Json({{"engine", "Kite"}, {"unit", "discs"}})) << game;
  }
  // A page loaded again finds the match being played.
  EXPECT_EQ(Ok("GET", "/api/watch")["id"], id);
  std::vector<std::pair<std::string, Json>> events;
  std::string buffer;
  bool stopped = false;
  // Stops once the first game is over, reading on to the end.
  client_->Get(("/api/watch/" + id + "/events").c_str(), [&](const char* data, size_t length) {
    buffer.append(data, length);
    for (size_t end; (end = buffer.find("\n\n")) != std::string::npos;) {
      std::string block = buffer.substr(0, end);
      buffer.erase(0, end + 2);
      if (block.rfind("event: ", 0) != 0) continue;
      const size_t newline = block.find('\n');
      events.emplace_back(block.substr(7, newline - 7),
                          Json::parse(block.substr(newline + 7)));  // "\ndata: "
      if (events.back().first == "game" && !stopped) {
        stopped = true;
        httplib::Client other("127.0.0.1", port_);
        EXPECT_EQ(
            other.Post(("/api/watch/" + id + "/stop").c_str(), "{}", "application/json")->status,
            200);
      }
      if (events.back().first == "done") return false;
    }
    return true;
  });
  ASSERT_TRUE(stopped);
  ASSERT_EQ(events.back().first, "done");
  const Json done = events.back().second;
  EXPECT_TRUE(done["stopped"].get<bool>());
  const size_t kept = done["standings"]["done"];
  EXPECT_GE(kept, 1u);
  EXPECT_LE(kept, 4u);
  size_t over = 0;
  for (size_t i = 0; i < 4; ++i) {
    const Json& game = done["games"][i];
    const std::string path = "/api/watch/" + id + "/games/" + std::to_string(i + 1) + "/ggf";
    const httplib::Result ggf = client_->Get(path.c_str());
    ASSERT_TRUE(ggf);
    if (game["state"] == "over") {
      ++over;
      EXPECT_EQ(ggf->status, 200);
      std::string error;
      EXPECT_TRUE(host::ParseGgf(ggf->body, &error)) << error;
      EXPECT_FALSE(game["values"].empty());
    } else {
      EXPECT_EQ(game["state"], "stopped");
      EXPECT_EQ(ggf->status, 404);
    }
  }
  EXPECT_EQ(over, kept);
  EXPECT_EQ(Ok("GET", "/api/watch"), Json({{"id", id}, {"finished", true}}));
  // Kite's moves carry its value (for black), Otter's none; the first
  // game's Elo point is there.
  bool kite_valued = false;
  for (const auto& [type, data] : events) {
    if (type != "move" || data["move"].value("opening", false)) continue;
    const Json& task = run["games"][data["game"].get<size_t>()];
    const bool kite_moved = task[data["move"]["colour"].get<std::string>()] == "Kite";
    if (data["move"]["square"] != "pass") EXPECT_EQ(data["value"].is_number(), kite_moved);
    kite_valued |= kite_moved;
  }
  EXPECT_TRUE(kite_valued);
  for (const auto& [type, data] : events) {
    if (type == "game") EXPECT_EQ(data["elo_history"].back()["games"], data["done"]);
  }
}

std::string FakeEngine(const std::string& protocol, const std::string& name,
                       const std::string& mode) {
  return protocol + "[name=" + name + "]:python3 " + PEERS_DIR + "/fake_" + protocol + ".py " +
         mode;
}

// Engine programs beside a plug-in: the fake NBoard engine whose values
// depend on the position (exact near the end, or only a win/loss solve
// there), the fake GTP engine, and programs that fail in each way.
class WebPrograms : public WebApi {
 protected:
  std::vector<std::string> Plugins() const override {
    return {host_test::OtterPath(),
            FakeEngine("nboard", "FakeNBoard", "valued"),
            FakeEngine("nboard", "WinLoss", "win-loss"),
            FakeEngine("gtp", "FakeGTP", "good"),
            "nboard[name=Missing]:/nonexistent/nboard-engine",
            FakeEngine("nboard", "Dies", "die"),
            FakeEngine("nboard", "Hangs", "hang")};
  }

  // What a single think request says of `after`, the position after a move
  // of `side`, read as that move's hint: {value for `side`, value exact}.
  std::pair<double, bool> ThinkAsHint(const std::string& engine, game::Position after,
                                      game::Colour side) {
    if (game::GameOver(after)) {
      return {game::DiscCount(after, side) - game::DiscCount(after, game::Opponent(side)), true};
    }
    const Json think =
        Ok("POST", "/api/think", {{"engine", engine}, {"position", host::FormatBoard(after)}});
    EXPECT_TRUE(think["score"].is_number()) << think;
    const double score = think["score"].is_number() ? think["score"].get<double>() : 0.0;
    const bool passed = think.contains("passed");  // the value is already `side`'s
    if (passed) game::Pass(after);
    const int empties = 64 - game::CountDiscs(after.black | after.white);
    return {passed ? score : -score, engine == "FakeNBoard" && empties <= 8};
  }
};

TEST_F(WebPrograms, ListsEngineProgramsWithTheirProtocolAndWhetherTheyGiveValues) {
  const Json list = Ok("GET", "/api/engines");
  std::map<std::string, Json> engines;
  for (const Json& engine : list["engines"]) engines[engine["id"]] = engine;
  ASSERT_EQ(engines.size(), Plugins().size());
  EXPECT_EQ(engines["FakeNBoard"]["interface"], "NBoard");
  EXPECT_TRUE(engines["FakeNBoard"]["values"].get<bool>());
  EXPECT_EQ(engines["FakeGTP"]["interface"], "GTP");
  EXPECT_FALSE(engines["FakeGTP"]["values"].get<bool>());
  // Listed without being started: it fails when a request needs it.
  EXPECT_EQ(engines["Missing"]["interface"], "NBoard");
}

// An NBoard engine's hints are its answers to `go` on the position after
// each move, as a think request gets them; exact only where its search line
// said depth 100%, and its graph agrees with its hints.
TEST_F(WebPrograms, NboardHintsAreTheEnginesAnswersForThePositionAfterEachMove) {
  const struct {
    const char* engine;
    const std::string& moves;
  } cases[] = {{"FakeNBoard", kMiddleGame}, {"FakeNBoard", kLateGame}, {"WinLoss", kLateGame}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.engine) + " " + c.moves);
    std::string error;
    const std::optional<game::Position> position = host::ParsePosition(c.moves, &error);
    ASSERT_TRUE(position) << error;
    const Json hints = Ok("POST", "/api/hints",
                          {{"engine", c.engine}, {"position", host::FormatBoard(*position)}});
    ASSERT_EQ(hints["moves"].size(),
              static_cast<size_t>(game::CountDiscs(game::LegalMoves(*position))));
    std::vector<std::string> after;
    bool some_exact = false;
    for (const Json& hint : hints["moves"]) {
      SCOPED_TRACE(hint.dump());
      game::Position p = *position;
      ASSERT_TRUE(game::Play(p, game::ParseSquare(hint["square"].get<std::string>())));
      const auto [value, exact] = ThinkAsHint(c.engine, p, position->to_move);
      EXPECT_DOUBLE_EQ(hint["value"].get<double>(), value);
      EXPECT_EQ(hint["exact"].get<bool>(), exact);
      some_exact |= exact;
      after.push_back(host::FormatBoard(p));
    }
    EXPECT_EQ(some_exact, std::string(c.engine) == "FakeNBoard" && &c.moves == &kLateGame);
    const Json graph = Ok("POST", "/api/evaluate", {{"engine", c.engine}, {"positions", after}});
    ASSERT_EQ(graph["values"].size(), after.size());
    const double for_black = position->to_move == game::Colour::Black ? 1 : -1;
    for (size_t i = 0; i < after.size(); ++i) {
      EXPECT_DOUBLE_EQ(graph["values"][i]["black"].get<double>(),
                       for_black * hints["moves"][i]["value"].get<double>());
      EXPECT_EQ(graph["values"][i]["exact"], hints["moves"][i]["exact"]);
    }
  }
}

// A GTP engine plays and is watched in matches, but gives no hints or graph.
TEST_F(WebPrograms, GtpEnginesPlayAndAreWatchedButGiveNoValues) {
  for (const char* path : {"/api/hints", "/api/evaluate"}) {
    const auto [status, body] =
        Call("POST", path,
             Json({{"engine", "FakeGTP"}, {"position", kMiddleGame}, {"positions", {kMiddleGame}}})
                 .dump());
    EXPECT_EQ(status, 422) << path;
    EXPECT_NE(body["error"].get<std::string>().find("gives no values"), std::string::npos);
  }
  Json state = NewGame("FakeGTP", "white");
  ASSERT_EQ(state["moves"].size(), 1u);  // the engine opened
  state = Ok("POST", "/api/play/" + state["id"].get<std::string>() + "/move",
             {{"square", state["legal"][0]}});
  ExpectStateFollowsTheRules(state);
  EXPECT_EQ(state["moves"].size(), 3u);

  const Json run = Ok("POST", "/api/watch", {{"engines", {"FakeNBoard", "FakeGTP"}}, {"games", 2}});
  const auto events =
      ReadEvents(*client_, "/api/watch/" + run["id"].get<std::string>() + "/events");
  ASSERT_EQ(events.back().first, "done");
  const Json& standings = events.back().second["standings"];
  EXPECT_EQ(standings["done"], 2);
  EXPECT_TRUE(standings["forfeits"].empty()) << standings["forfeits"];
  // The NBoard engine's moves carry its value, the GTP engine's none.
  for (const auto& [type, data] : events) {
    if (type != "move" || data["move"].value("opening", false) ||
        data["move"]["square"] == "pass") {
      continue;
    }
    const Json& task = run["games"][data["game"].get<size_t>()];
    const bool nboard_moved = task[data["move"]["colour"].get<std::string>()] == "FakeNBoard";
    EXPECT_EQ(data["value"].is_number(), nboard_moved) << data;
  }
}

// A program that does not start, dies or hangs fails the request that needed
// it, with a message saying so, and the server goes on.
TEST_F(WebPrograms, AFailingProgramCostsItsRequestOnly) {
  const struct {
    const char* engine;
    const char* says;
  } cases[] = {{"Missing", "could not be started"},
               {"Dies", "exited with status 3"},
               {"Hangs", "exceeded the time limit"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.engine);
    for (const char* path : {"/api/hints", "/api/think"}) {
      const auto [status, body] =
          Call("POST", path, Json({{"engine", c.engine}, {"position", kMiddleGame}}).dump());
      EXPECT_EQ(status, 502) << path;
      EXPECT_NE(body["error"].get<std::string>().find(c.says), std::string::npos) << body;
    }
  }
  const auto [status, body] = Call("POST", "/api/play", R"({"engine":"Missing","colour":"black"})");
  EXPECT_EQ(status, 502);
  EXPECT_NE(body["error"].get<std::string>().find("could not be started"), std::string::npos);
  // In a match its games are not played, and say why; a program that dies
  // forfeits its games.
  const Json run = Ok("POST", "/api/watch", {{"engines", {"Otter", "Missing", "Dies"}}});
  const auto events =
      ReadEvents(*client_, "/api/watch/" + run["id"].get<std::string>() + "/events");
  ASSERT_EQ(events.back().first, "done");
  // Each game's end, from its event or, for the games over before the stream
  // began (a busy machine), from the snapshot that starts it.
  std::map<size_t, std::string> forfeits;
  for (const auto& [type, data] : events) {
    if (type == "game") forfeits[data["game"].get<size_t>()] = data.value("forfeit", "");
    if (type != "snapshot") continue;
    for (size_t i = 0; i < data["games"].size(); ++i) {
      const Json& game = data["games"][i];
      if (game["state"] == "over") forfeits[i] = game.value("forfeit", "");
    }
  }
  for (const auto& [game, forfeit] : forfeits) {
    const std::string black = run["games"][game]["black"];
    const std::string white = run["games"][game]["white"];
    const bool missing = black == "Missing" || white == "Missing";
    EXPECT_NE(forfeit.find(missing ? "Missing could not be started" : "exited with status 3"),
              std::string::npos)
        << game << ": " << forfeit;
  }
  EXPECT_EQ(forfeits.size(), 6u);

  EXPECT_FALSE(
      Ok("POST", "/api/hints", {{"engine", "FakeNBoard"}, {"position", kMiddleGame}})["moves"]
          .empty());
}

// `reversi serve` itself, started as people start it: what an engines file
// adds to the page.
class ServeProgram {
 public:
  explicit ServeProgram(std::vector<std::string> args) {
    args.insert(args.begin(), {REVERSI_PROGRAM, "serve", "--port", "0", "--jobs", "1"});
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_ends[1]);
    output_ = fdopen(pipe_ends[0], "r");
  }
  ~ServeProgram() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    if (output_) fclose(output_);
  }

  // Its next line of output; empty at its end.
  std::string Line() {
    char buffer[4096];
    if (!output_ || !fgets(buffer, sizeof buffer, output_)) return "";
    return buffer;
  }
  // The port it serves on, from "serving on http://127.0.0.1:PORT/"; -1 if
  // it ended first (its output in `said`).
  int Port(std::string* said) {
    for (std::string line; !(line = Line()).empty();) {
      *said += line;
      const size_t at = line.find("http://127.0.0.1:");
      if (at != std::string::npos) return std::stoi(line.substr(at + 17));
    }
    return -1;
  }
  // Its exit status, once it ended by itself.
  int Status() {
    int status = 0;
    waitpid(pid_, &status, 0);
    ended_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  bool ended_ = false;
  FILE* output_ = nullptr;
};

std::map<std::string, Json> ListedEngines(int port) {
  httplib::Client client("127.0.0.1", port);
  const httplib::Result list = client.Get("/api/engines");
  std::map<std::string, Json> engines;
  EXPECT_TRUE(list && list->status == 200)
      << (list ? list->body : httplib::to_string(list.error()));
  if (!list) return engines;
  const Json answer = Json::parse(list->body);
  for (const Json& engine : answer["engines"]) engines[engine["id"]] = engine;
  return engines;
}

// Bramble, whose settings dialog the page works, and Kite, which has none;
// the settings store is a folder of the test's own.
class WebSettings : public WebApi {
 protected:
  std::vector<std::string> Plugins() const override {
    return {std::string(PLUGIN_DIR) + "/Bramble.zug", std::string(PLUGIN_DIR) + "/Kite.rvs"};
  }
  void SetUp() override {
    env_.Set("XDG_CONFIG_HOME", config_.path());
    WebApi::SetUp();
  }
  // The key file Bramble's OK writes, or "" when there is none.
  std::string KeyFile() const {
    std::ifstream in(config_.path() +
                     "/reversi-registry/HKEY_CURRENT_USER/Software/Larchwood/ZUG/Bramble.key");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static std::vector<std::string> Texts(const Json& answer) {
    std::vector<std::string> texts;
    for (const Json& field : answer["fields"]) texts.push_back(field["text"]);
    return texts;
  }

  host_test::TempDir config_;
};

// The plug-in's own dialog decides: each rule refuses with its message and
// nothing is stored (the refused text stays in its field, as in the
// dialog), Cancel stores nothing, and an OK that passes writes the store,
// from which the next dialog starts.
TEST_F(WebSettings, TheDialogsRulesAndMessagesDecideAndOkWritesTheStore) {
  const Json list = Ok("GET", "/api/engines");
  EXPECT_TRUE(list["engines"][0]["settings"].get<bool>());   // Bramble
  EXPECT_FALSE(list["engines"][1]["settings"].get<bool>());  // Kite

  const Json shown = Ok("GET", "/api/settings/Bramble");
  EXPECT_EQ(shown["caption"], "設定 - Bramble");
  EXPECT_EQ(Texts(shown), (std::vector<std::string>{"5", "13", "13"}));
  EXPECT_EQ(shown["fields"][0]["id"], 1002);
  EXPECT_EQ(shown["fields"][0]["label"], "探索する深さ");
  EXPECT_EQ(shown["buttons"][1]["text"], "ｷｬﾝｾﾙ");
  EXPECT_EQ(shown["messages"], Json::array());
  EXPECT_FALSE(shown["saved"].get<bool>());

  struct Case {
    const char* name;
    Json body;
    const char* message;  // nullptr: none
    std::vector<std::string> texts;
  };
  const std::vector<Case> refused = {
      {"depth 0",
       {{"fields", {{"1002", "0"}}}},
       "探索する深さは 1 以上でなければなりません",
       {"0", "13", "13"}},
      {"letters read as 0",
       {{"fields", {{"1002", "abc"}}}},
       "探索する深さは 1 以上でなければなりません",
       {"abc", "13", "13"}},
      {"exact read-ahead -1",
       {{"fields", {{"1002", "3"}, {"1003", "-1"}}}},
       "完全先読みは 0 以上でなければなりません",
       {"3", "-1", "13"}},
      {"win read-ahead below exact",
       {{"fields", {{"1003", "9"}, {"1011", "8"}}}},
       "必勝先読みは完全先読み以上でなければなりません",
       {"5", "9", "8"}},
      {"cancel", {{"fields", {{"1002", "7"}}}, {"button", "cancel"}}, nullptr, {"7", "13", "13"}},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    const Json answer = Ok("POST", "/api/settings/Bramble", c.body);
    EXPECT_EQ(answer["result"], 0);
    EXPECT_FALSE(answer["saved"].get<bool>());
    const Json messages =
        c.message ? Json::array({{{"caption", "設定ｴﾗｰ"}, {"text", c.message}}}) : Json::array();
    EXPECT_EQ(answer["messages"], messages);
    EXPECT_EQ(Texts(answer), c.texts);
    EXPECT_EQ(KeyFile(), "");
  }

  // Leading blanks, a plus sign and letters after the digits are read as
  // the number; win read-ahead equal to exact read-ahead is accepted.
  const Json saved = Ok("POST", "/api/settings/Bramble",
                        {{"fields", {{"1002", " 7"}, {"1003", "+12"}, {"1011", "12abc"}}}});
  EXPECT_EQ(saved["result"], 1);
  EXPECT_TRUE(saved["saved"].get<bool>());
  EXPECT_EQ(saved["messages"], Json::array());
  EXPECT_NE(KeyFile().find("\"Depth\"=dword:00000007\n"), std::string::npos) << KeyFile();
  EXPECT_NE(KeyFile().find("\"AllSettingDepth\"=dword:0000000c\n"), std::string::npos);
  EXPECT_NE(KeyFile().find("\"AllSettingForWinDepth\"=dword:0000000c\n"), std::string::npos);
  EXPECT_EQ(Texts(Ok("GET", "/api/settings/Bramble")), (std::vector<std::string>{"7", "12", "12"}));

  // A refused OK later leaves the stored values as they were.
  Ok("POST", "/api/settings/Bramble", {{"fields", {{"1002", "2"}, {"1003", "-5"}}}});
  EXPECT_EQ(Texts(Ok("GET", "/api/settings/Bramble")), (std::vector<std::string>{"7", "12", "12"}));
}

// A store that cannot be made: the plug-in's own message, and the answer
// does not call it saved although zug_setup returns the message box's OK.
TEST_F(WebSettings, AFailedSaveIsNotReportedAsSaved) {
  const std::string file = config_.path() + "/not-a-folder";
  std::ofstream(file) << "x";
  env_.Set("XDG_CONFIG_HOME", file);  // read by the next worker the server starts
  const Json answer = Ok("POST", "/api/settings/Bramble", {{"fields", {{"1002", "6"}}}});
  EXPECT_EQ(answer["result"], 1);
  EXPECT_FALSE(answer["saved"].get<bool>());
  EXPECT_EQ(answer["messages"],
            Json::array({{{"caption", "設定ｴﾗｰ"}, {"text", "レジストリへの登録に失敗しました"}}}));
}

// Requests that are not a working of the dialog, and one from another
// site's page, are refused before any dialog runs.
TEST_F(WebSettings, RefusesWhatIsNotADialogsWorking) {
  struct Case {
    const char* method;
    const char* path;
    std::string body;
    int status;
    std::string error;  // a part of the message
  };
  const std::vector<Case> cases = {
      {"GET", "/api/settings/Kite", "", 404, "Kite has no settings"},
      {"GET", "/api/settings/Nobody", "", 400, "unknown engine \"Nobody\""},
      {"POST", "/api/settings/Bramble", R"({"fields": ["7"]})", 400,
       "\"fields\" must be an object"},
      {"POST", "/api/settings/Bramble", R"({"fields": {"depth": "7"}})", 400, "not a field id"},
      {"POST", "/api/settings/Bramble", R"({"fields": {"1002": 7}})", 400, "one line"},
      {"POST", "/api/settings/Bramble", R"({"fields": {"1002": "7\n1"}})", 400, "one line"},
      {"POST", "/api/settings/Bramble",
       R"({"fields": {"1002": ")" + std::string(300, '7') + R"("}})", 400, "at most 255 bytes"},
      {"POST", "/api/settings/Bramble", R"({"button": "apply"})", 400, "\"ok\" or \"cancel\""},
      {"POST", "/api/settings/Bramble", R"({"fields": {"1002": "7", "9999": "1"}})", 400,
       "the dialog has no field 9999 (its fields: 1002, 1003, 1011)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.path + " " + c.body);
    const auto [status, answer] = Call(c.method, c.path, c.body);
    EXPECT_EQ(status, c.status);
    EXPECT_NE(answer.value("error", "").find(c.error), std::string::npos) << answer.dump();
  }
  EXPECT_EQ(KeyFile(), "");  // none of them saved anything
  const std::string port = std::to_string(port_);
  const auto [status, answer] =
      Call("POST", "/api/settings/Bramble", R"({"fields": {"1002": "9"}})", "application/json",
           {{"Host", "127.0.0.1:" + port}, {"Origin", "http://attacker.example"}});
  EXPECT_EQ(status, 403);
  EXPECT_EQ(KeyFile(), "");
}

// --engines FILE offers every engine of the file; the default file's engines
// are offered by name, as `play` and `match` take them; its settings travel
// with them (the NBoard engine's depth), and a file at fault stops the
// command before it serves.
TEST(ServeCommand, OffersTheEnginesOfTheEnginesFile) {
  host_test::TempDir config;
  std::filesystem::create_directories(config.path() + "/reversi");
  const std::string file = config.path() + "/reversi/engines.json";
  std::ofstream(file) << R"([
    {"name": "filed", "protocol": "nboard", "command": "python3 fake_nboard.py valued",
     "depth": 5, "dir": ")"
                      << PEERS_DIR << R"("},
    {"name": "rhino", "protocol": "gtp", "command": "python3 fake_gtp.py good", "dir": ")"
                      << PEERS_DIR << R"("}])";
  const std::string log = config.path() + "/nboard.log";
  host_test::ScopedEnv env;
  env.Set("XDG_CONFIG_HOME", config.path()).Set("FAKE_LOG", log);
  {
    ServeProgram serve({"--engines", file});
    std::string said;
    const int port = serve.Port(&said);
    ASSERT_GT(port, 0) << said;
    std::map<std::string, Json> engines = ListedEngines(port);
    EXPECT_TRUE(engines.count("Kite"));  // the build's plug-ins as ever
    EXPECT_EQ(engines["filed"]["interface"], "NBoard");
    EXPECT_TRUE(engines["filed"]["values"].get<bool>());
    EXPECT_EQ(engines["rhino"]["interface"], "GTP");
    EXPECT_FALSE(engines["rhino"]["values"].get<bool>());
    httplib::Client client("127.0.0.1", port);
    const httplib::Result hints = client.Post(
        "/api/hints", Json({{"engine", "filed"}, {"position", "f5"}}).dump(), "application/json");
    ASSERT_TRUE(hints);
    EXPECT_EQ(hints->status, 200) << hints->body;
    std::ifstream told(log);
    EXPECT_NE(std::string(std::istreambuf_iterator<char>(told), {}).find("set depth 5"),
              std::string::npos);
  }
  {
    ServeProgram serve({"FILED", "nboard[name=direct]:python3 fake_nboard.py"});
    std::string said;
    const int port = serve.Port(&said);
    ASSERT_GT(port, 0) << said;
    const std::map<std::string, Json> engines = ListedEngines(port);
    EXPECT_TRUE(engines.count("filed"));
    EXPECT_TRUE(engines.count("direct"));
    EXPECT_FALSE(engines.count("rhino"));  // not named
  }
  // A FIFO that never ends: read through a bound, as /dev/zero is.  Its
  // writer learns of the reader's end by EPIPE, not by the signal.
  signal(SIGPIPE, SIG_IGN);
  const std::string fifo = config.path() + "/endless";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::thread writer([&fifo] {
    const int fd = open(fifo.c_str(), O_WRONLY);
    const std::string block(65536, '[');
    while (fd >= 0 && write(fd, block.data(), block.size()) > 0) {
    }
    if (fd >= 0) close(fd);
  });
  const struct {
    std::vector<std::string> args;
    int status;
    const char* says;
  } refused[] = {{{"--engines", config.path() + "/none.json"}, 1, "none.json: cannot be read"},
                 {{"nosuchengine"}, 1, "nosuchengine: no such plug-in"},
                 {{"--engines", "/dev/zero"}, 1, "/dev/zero: is larger than 1 MiB"},
                 {{"--engines", fifo}, 1, "is larger than 1 MiB"},
                 {{"nboard[depth=x]:fake"}, 2, "depth=x"}};
  for (const auto& c : refused) {
    ServeProgram serve(c.args);
    std::string said;
    EXPECT_EQ(serve.Port(&said), -1) << said;
    EXPECT_EQ(serve.Status(), c.status) << said;
    EXPECT_NE(said.find(c.says), std::string::npos) << said;
  }
  // The writer ends once no reader is left (its reader opened here, should
  // the command never have opened the FIFO).
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  close(reader);
  writer.join();
}

// Beyond loopback `serve` prints its address with the token and says what
// it means; the token then opens the server, nothing else does.
TEST(ServeCommand, BeyondLoopbackEveryRequestNeedsTheToken) {
  ServeProgram serve({"--listen", "0.0.0.0"});
  std::string said;
  std::string token;
  int port = -1;
  for (std::string line; port < 0 && !(line = serve.Line()).empty();) {
    said += line;
    const size_t at = line.find("http://0.0.0.0:");
    if (at == std::string::npos) continue;
    port = std::stoi(line.substr(at + 15));
    const size_t from = line.find("?token=");
    ASSERT_NE(from, std::string::npos) << line;
    token = line.substr(from + 7, line.find(' ', from) - from - 7);
  }
  ASSERT_GT(port, 0) << said;
  EXPECT_EQ(token.size(), 48u) << said;
  said += serve.Line();
  EXPECT_NE(said.find("reachable from other machines"), std::string::npos) << said;
  httplib::Client client("127.0.0.1", port);
  const httplib::Result refused = client.Get("/api/engines");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 403);
  const httplib::Result served = client.Get(("/api/engines?token=" + token).c_str());
  ASSERT_TRUE(served);
  EXPECT_EQ(served->status, 200);
}

}  // namespace
