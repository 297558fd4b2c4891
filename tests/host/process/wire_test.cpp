// The worker messages: what one process encodes, the other decodes field for
// field, and a body of the wrong kind or length is refused.
#include "host/process/wire.h"

#include <gtest/gtest.h>

#include "host/match/game_pool.h"
#include "host/plugins/plugin_protocol.h"

namespace {

using namespace host;

// Encodes and decodes as the same type. A refused body is recorded as a non-fatal failure and a
// default T is returned, so callers can go on comparing fields without reading an empty optional;
// T must therefore be default-constructible.
template <typename T>
T RoundTrip(const T& message) {
  const std::optional<T> decoded = Decode<T>(Encode(message));
  EXPECT_TRUE(decoded.has_value());
  return decoded.value_or(T{});
}

TEST(WireMessages, PluginMessagesKeepEveryField) {
  // Two export flags are combined, and the name holds bytes above 0x7F that are not valid UTF-8,
  // so it has to travel as raw bytes.
  const Hello hello{Interface::kZug, kZugThink | kZugFinish, "\x93\x94\x89\xce", 101};
  const Hello hello_back = RoundTrip(hello);
  EXPECT_EQ(hello_back.interface, hello.interface);
  EXPECT_EQ(hello_back.exports, hello.exports);
  EXPECT_EQ(hello_back.name, hello.name);
  EXPECT_EQ(hello_back.version, hello.version);
  // An absent version must come back absent, not as zero.
  EXPECT_EQ(RoundTrip(Hello{}).version, std::nullopt);

  EXPECT_EQ(RoundTrip(RvsThinkRequest{std::string("*|") + std::string(64, '-')}).position_string,
            "*|" + std::string(64, '-'));
  EXPECT_EQ(RoundTrip(RvsThinkReply{std::nullopt}).reply, std::nullopt);
  EXPECT_EQ(RoundTrip(RvsThinkReply{std::string("D3||0.000000")}).reply, "D3||0.000000");

  ZugRequest zug = ZugRequestFor(game::StartPosition());
  zug.move_x = 5;
  const ZugRequest zug_back = RoundTrip(zug);
  // Built from a pointer range so that all kZugBoardSize bytes are compared, even if some are
  // zero.
  EXPECT_EQ(std::string(zug_back.board, zug_back.board + kZugBoardSize),
            std::string(zug.board, zug.board + kZugBoardSize));
  EXPECT_EQ(zug_back.own_colour, zug.own_colour);
  EXPECT_EQ(zug_back.opponent_colour, zug.opponent_colour);
  EXPECT_EQ(zug_back.move_x, 5);
  EXPECT_EQ(zug_back.move_y, kZugNoMove);

  // An empty remark and a missing one are different values; the default reply below covers the
  // missing one.
  const ZugReply reply_back = RoundTrip(ZugReply{3, -1, std::string("")});
  EXPECT_EQ(reply_back.move_x, 3);
  EXPECT_EQ(reply_back.move_y, -1);
  EXPECT_EQ(reply_back.remark, "");
  EXPECT_EQ(RoundTrip(ZugReply{}).remark, std::nullopt);
  EXPECT_EQ(RoundTrip(DialogResult{-7}).value, -7);
}

TEST(WireMessages, GameRecordKeepsEveryField) {
  GameRecord record;
  record.black = "Kite";
  record.white = "Otter";
  record.date = 1'700'000'000;
  record.start = game::StartPosition();
  record.final = record.start;
  // Playing d3 makes the final position differ from the start, so a mix-up of the two would show.
  game::Play(record.final, game::ParseSquare("d3"));
  // The two moves differ in every field, including a pass and a score that is absent in one. The
  // fractions -2.5 and 0.125 are exact in binary, so plain equality works for them.
  record.moves = {{game::Colour::Black, game::ParseSquare("d3"), true, "", std::nullopt, 0.0},
                  {game::Colour::White, kPass, false, "ok", -2.5, 0.125}};
  record.forfeit = Forfeit{game::Colour::White, Failure::kTimedOut, "exceeded the time limit"};

  const GameRecord back = RoundTrip(record);
  EXPECT_EQ(back.black, record.black);
  EXPECT_EQ(back.white, record.white);
  EXPECT_EQ(back.date, record.date);
  EXPECT_EQ(back.start, record.start);
  EXPECT_EQ(back.final, record.final);
  // Fatal, because the loop below indexes two moves and a failed decode returns an empty record.
  ASSERT_EQ(back.moves.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(back.moves[i].colour, record.moves[i].colour);
    EXPECT_EQ(back.moves[i].square, record.moves[i].square);
    EXPECT_EQ(back.moves[i].opening, record.moves[i].opening);
    EXPECT_EQ(back.moves[i].remark, record.moves[i].remark);
    EXPECT_EQ(back.moves[i].score, record.moves[i].score);
    EXPECT_EQ(back.moves[i].seconds, record.moves[i].seconds);
  }
  ASSERT_TRUE(back.forfeit.has_value());
  EXPECT_EQ(back.forfeit->loser, game::Colour::White);
  EXPECT_EQ(back.forfeit->failure, Failure::kTimedOut);
  EXPECT_EQ(back.forfeit->reason, record.forfeit->reason);
}

TEST(WireMessages, RefusesBodiesOfAnotherKindOrLength) {
  const Message reply = Encode(ZugReply{1, 2, std::string("remark")});
  // The body is intact here; only the requested type is wrong.
  EXPECT_FALSE(Decode<RvsThinkReply>(reply).has_value());
  Message cut = reply;
  cut.body.pop_back();
  EXPECT_FALSE(Decode<ZugReply>(cut).has_value());
  Message longer = reply;
  // Even a single zero byte left over after the last field must cause a refusal.
  longer.body += '\0';
  EXPECT_FALSE(Decode<ZugReply>(longer).has_value());
  // A board must be exactly 64 bytes.
  BodyWriter short_board;
  short_board.Bytes(std::string(63, '\0')).Int(1).Int(2).Int(-1).Int(-1);
  EXPECT_FALSE(Decode<ZugRequest>({MessageKind::kZugThink, short_board.body()}).has_value());
  // A move count larger than the body could hold.
  BodyWriter forged;
  // Two empty names and seven zeros lead up to the count, and no moves follow it, so a million
  // moves cannot fit in the bytes left.
  forged.Bytes("").Bytes("").Int(0).Int(0).Int(0).Int(0).Int(0).Int(0).Int(0).Int(1'000'000);
  EXPECT_FALSE(Decode<GameRecord>({MessageKind::kGameRecord, forged.body()}).has_value());
}

}  // namespace
