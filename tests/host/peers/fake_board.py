"""A plain Othello board for the fake engines: a1 top-left, black first."""

DIRECTIONS = [(-1, -1), (-1, 0), (-1, 1), (0, -1), (0, 1), (1, -1), (1, 0), (1, 1)]


class Board:
    def __init__(self):
        self.cells = {}
        self.reset()

    def reset(self):
        self.cells = {(3, 3): "w", (4, 4): "w", (4, 3): "b", (3, 4): "b"}
        self.to_move = "b"

    @staticmethod
    def other(colour):
        return "w" if colour == "b" else "b"

    def flips(self, colour, col, row):
        if (col, row) in self.cells:
            return []
        turned = []
        for dc, dr in DIRECTIONS:
            run = []
            c, r = col + dc, row + dr
            while 0 <= c < 8 and 0 <= r < 8 and self.cells.get((c, r)) == self.other(colour):
                run.append((c, r))
                c, r = c + dc, r + dr
            if run and 0 <= c < 8 and 0 <= r < 8 and self.cells.get((c, r)) == colour:
                turned += run
        return turned

    def legal(self, colour):
        # Square order a1, b1, ..., h8.
        return [(c, r) for r in range(8) for c in range(8) if self.flips(colour, c, r)]

    def play(self, colour, col, row):
        turned = self.flips(colour, col, row)
        if not turned:
            return False
        for square in turned + [(col, row)]:
            self.cells[square] = colour
        self.to_move = self.other(colour)
        return True

    def set_board(self, cells, side):
        """64 characters a1..h8 ('*' black, 'O' white, '-' empty) and '*' or 'O'."""
        self.cells = {}
        for i, ch in enumerate(cells):
            if ch in "*xXbB":
                self.cells[(i % 8, i // 8)] = "b"
            elif ch in "OowW":
                self.cells[(i % 8, i // 8)] = "w"
        self.to_move = "b" if side in "*xXbB" else "w"


def parse_square(text):
    text = text.strip().lower()
    if len(text) != 2 or text[0] not in "abcdefgh" or text[1] not in "12345678":
        return None
    return "abcdefgh".index(text[0]), int(text[1]) - 1


def square_name(square):
    return "abcdefgh"[square[0]] + str(square[1] + 1)
