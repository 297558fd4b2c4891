#pragma once
// The fixed positions of the Bramble benchmarks, eight for each of the mode
// boundaries of the default settings.  Taken once from random legal games;
// each string lists a1, b1, ..., h8 with 'X' the side to move (Bramble), 'O'
// the other side and '-' an empty square, and Bramble has a legal move.

namespace bramble_bench {

// 13 empty squares: solved exactly.
inline const char* const kThirteenEmpty[] = {
    "---XOX---XXO-XXOXXOXXX-XXOXXXXX-XOOOOOOOXO-XOOOOXOOOOOOO--OOO-OX",
    "--O-O---OOXXX-OOOXXXXOOOXXXXOOX-XXOOXXXXXOXOXOXXXXXXOX-XXXXO----",
    "-XXXXXOX--XOXOOX-OOXOXOX--OXXOO-O-OXXXOXOOXOXX-OO-OXXOOO-OOOXO--",
    "XXXXX-O-XXOOXXX--XOOOX--OOXXXOX-OOOXXOOXOOX-XXOOOXX-XXXX--X--OXX",
    "XXOOOO--OXXXXX--OOXXX-X-OOOOOOO-OOXOOOO-O-XXOO-OOXXXXXOXX-OOOO--",
    "XO-O---O-XXXXXO--OXXXXXO-OOOOOO--OOOOX-XOOOOOOXXOOOOOOOXX-OOOO-X",
    "-XXXXXX-OX-OOOOO-OXXOXOO-OXOOOXX-OOOXOXXXOOXXXX--O-XXXXO-XXX--X-",
    "OOOOOOX-O-X-OOOOOOXOXOOO-OXXOOOOX-XOOXXO--XXX-XO-OXXXXOO--XXXX--",
};

// 14 empty squares: midgame search at depth 7.
inline const char* const kFourteenEmpty[] = {
    "--O-OX--XOOOXXXO-OOXOXX-XOXOXOXOOOOXOXO--OXOXXOOO-OXXXOO---OOO-O",
    "O--X-O--XO-XOXXXOXOOX-O-OOOXOOO-OOXXOOOOOXOOXOO-XXOOXXX--XXOO-X-",
    "-XOOX---OOOOXXOXOOXOO-X-OXOOXO--OOOOOOO-OXOOOO--OXXXXXX-OXXXO-O-",
    "-XXXX--XOOOOXXXX-OXOXXX--OOOOXO--OXOXOOO-OXXXXOO--XXXXXO--XXXX-O",
    "OOOO-X----O-X-XOXXXXXXXXOXOOOOXXOXOXOXXX-OXXXOX-OOXXOOX---XX-OX-",
    "---XX-XOOOOXXXXOOXX-XXOOOOXXOOO--XOOOOXXXXXOOXXX--OXXXXX-O---O-X",
    "--X-O--XX-OOOOXXXXOOOXOXXXXOXXO---OXXXO--OXXOXO--OOOOOOOXOOOOX-X",
    "-XXOO--X-XX-OOXOOXXXOXO-XXXXXOO-OOOOOXOO-OOOOOOO--OOOOOO-XOO--X-",
};

// 17 empty squares: depth 6.
inline const char* const kSeventeenEmpty[] = {
    "-O-O-----O-O-OOOOOOOOXXX--XOXOXXXXOXXXOOXXXOOOOOXX-OXXXX---OO-X-",
    "OX-XXXX-OOXXOOO--XXXXOOXXXXXOOO-X-XOOOOO-XOOOO----X-X-O---XXXXX-",
    "XXXXXO---XOXO-X--OOOOX----OXXXXXOOOXOOXXXXXOOXX--XOOXO--XO-O-XO-",
    "-XXX----OXXXXOO-OXOXOO-XOOOOOXX-OOOOOXXO-OOXOXXX--OOXX----OOOX--",
    "--OXXXX-OO-XXXXXXOOXXXX--OOOOXOO--OOXOO---OOOO-O-OOOOOXX-X-O-OO-",
    "--XOX-----OOOX---OOOXO-O--OXOXO-OOXOOOXXOXOXOXX-XXOOXXX-XX-OXXOX",
    "---OOXX--OOOOX--XXXOXO---XXXOO-X-XXXOOXX-XOX--XXOOOOOOOXOOOOO--X",
    "O-OXXX--OOOOXOO-OOOOXOOOOOOOXO-O-XXXXOOXXXXXXO--X--XOO--X--X-O--",
};

// 21 empty squares: depth 5.
inline const char* const kTwentyOneEmpty[] = {
    "-X-OO-O-OOXXXOXOXOXXOXXO--OOOOXOOOOOOXXO--XXO-XO----OX-O-------O",
    "---X-O-X---XXOXO--OXXX----OOXOOXXXXOOXO--XOXOOXO-OXO-OOXOOO-OO--",
    "-O-OOOOOXXXXXXXOOOOOOOO--OXXOO--XOXOOO---O-OOOO--O---O-O----XOO-",
    "---O----O---OXXXO-OOOOXOOOOOXX-OOOXXXXOOOOOXXXOO-XXOXX---X--X---",
    "X-X--X--OXX-X--XO-XXO-X--OXOOXOXXXOOOOOXXXXXOOOX--XXOOO-------OX",
    "--O------OOOOX--XXXOOX--XXOXO----OXOOX--OOXXXXXOOOXXXXXOOOO--X-O",
    "XOOXOOOO-OOOOOOXOOOOOOO---OOXOOX--OXX-XO---OXX-----XXX----XX-OX-",
    "--XXXXXX---XOOXO-OOOOOO--OOXOO---OXOOOX-OXOOOO--O-OO-O--OOOOO---",
};

// 50 empty squares, early midgame: depth 5.
inline const char* const kEarlyMidgame[] = {
    "----O-------O-----OOO------OOXX----OO-X----O---X----------------",
    "-----------------XXX-------OOOO--XOXO----O-X-O------------------",
    "----O-----O-O----XOXO-----XOO----XOOO---------------------------",
    "-----------------XO---X---XOOOO---OXO-------X-------OX----------",
    "---------O-------OOX-----O-OOO-----XX-----XXX-----X-------------",
    "----------X-------X------XOOX---XXOXO------OOO------------------",
    "---------X--------X-------XXOO----XXXXO---X-X--O----------------",
    "-----------X-------X-------XO------XXOO-----XO-----OOX-----O----",
};

// FFO endgame test positions #40 to #49 (20 to 26 empty squares), with the
// side to move as 'X': solved exactly once the exact read-ahead is raised.
inline const char* const kFfoEndgames[] = {
    "O--OOOOX-OOOOOOXOOXXOOOXOOXOOOXXOOOOOOXX---OOOOX----O--X--------",  // #40, 20 empty
    "-OOOOO----OOOOX--OOOOOO-XXXXXOO--XXOOX--OOXOXX----OXXO---OOO--O-",  // #41, 22 empty
    "--OOO-------XX-OOOOOOXOO-OOOOXOOX-OOOXXO---OOXOO---OOOXO--OOOO--",  // #42, 22 empty
    "--OOOOO---OOOO---XXXOO---XXOOOO--XXOOOX-XXXXOXX----OXO----OOOOO-",  // #43, 23 empty
    "--X-O-X---X-OX-X-XXOOOXXXXXXOOOXXXXXOO--OOXXOX----OOOO-----OOO--",  // #44, 23 empty
    "---XXXX-X-XXXO--XXOXOO--XXXOXO--XXOXXO---OXXXOO-O-OOOO------OO--",  // #45, 24 empty
    "---XXX----OOOX----OOOXX--OOOOXXX--OOOOXX--OXOXXX--XXOO---XXXX-O-",  // #46, 24 empty
    "-XXXXX----XXXX---XXXXO--OOOOOO---XOXXO--XXXOXO----XXOO----OOOO--",  // #47, 25 empty
    "-----O--O-OOO---OOOOXX--OXOXXOO-OXXOOO--OXXOO-----XXXO---OOOOOO-",  // #48, 25 empty
    "--OX-O----XXOO--OOOOOXX-OOOOOX--OOOXOXX-OOOOXX-----OOX----X-O---",  // #49, 26 empty
};

}  // namespace bramble_bench
