// Every set-up path to a played position, compared with playing the moves.
#include "fuzz/set_up_paths.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "board/fen.h"
#include "board/make_move.h"
#include "board/move_gen.h"
#include "board/move_list.h"
#include "board/move_text.h"
#include "board/position.h"
#include "fuzz/fuzz_session.h"

namespace {

ReachedState CurrentState() {
  ReachedState s;
  const PlyRecord& here = plies[ply];
  s.key = here.key;
  s.side = sideToMove;
  s.castling = here.castling;
  s.epSquare = here.epSquare;
  s.halfMoves = ply - here.lastIrreversible;
  s.homeRights = HomeSquareCastlingRights();
  for (int c = 0; c < 2; ++c) {
    s.material[c] = material[c];
    s.positional[c] = positional[c];
    for (int i = 0; i < pieceCount[c]; ++i)
      s.pieces.push_back(uint32_t(c) << 24 | uint32_t(pieceList[c][i].square) << 8 | pieceList[c][i].piece);
  }
  std::sort(s.pieces.begin(), s.pieces.end());
  return s;
}

std::string SquareText(Square s) {
  if (s == NoEpSquare) return "-";
  return std::string(1, char('a' + FileOf(s) - 1)) + char('0' + RankOf(s));
}

// The FEN of the current position; the move number as in a game from the start.
std::string CurrentFen() {
  static const char letters[] = "PNBRQK";
  std::string fen;
  for (int rank = 8; rank >= 1; --rank) {
    int empty = 0;
    for (int file = 1; file <= 8; ++file) {
      const PieceCode p = board[MakeSquare(file, rank)];
      if (p == EmptySquare) {
        ++empty;
        continue;
      }
      if (empty > 0) fen += char('0' + empty);
      empty = 0;
      const char letter = letters[PieceKind(p)];
      fen += ColourOf(p) == White ? letter : char(letter - 'A' + 'a');
    }
    if (empty > 0) fen += char('0' + empty);
    if (rank > 1) fen += '/';
  }
  fen += sideToMove == White ? " w " : " b ";
  const CastlingRights rights = plies[ply].castling;
  if (rights & WhiteKingSide) fen += 'K';
  if (rights & WhiteQueenSide) fen += 'Q';
  if (rights & BlackKingSide) fen += 'k';
  if (rights & BlackQueenSide) fen += 'q';
  if (rights == 0) fen += '-';
  fen += " " + SquareText(plies[ply].epSquare);
  fen += " " + std::to_string(ply - plies[ply].lastIrreversible) + " " + std::to_string(1 + ply / 2);
  return fen;
}

std::string MoveText(const Move& move) {
  char text[8];
  WriteCoordinateMove(move, text);
  return text;
}

std::string MovesText(const PlayedGame& game, int from, int to) {
  std::string text;
  for (int i = from; i < to; ++i) text += " " + MoveText(game.moves[size_t(i)]);
  return text;
}

// What a path must give: all of the state, or what an edited board can say.
struct Expect {
  bool halfMoves;    // the plies since the last capture or pawn move
  bool positional;   // the positional sums
  bool rightsAndEp;  // castling rights, en-passant square and with them the key
};

void Differ(std::string& report, const std::string& path, const std::string& what, long played, long reached) {
  report += path + ": " + what + " " + std::to_string(reached) + ", played " + std::to_string(played) + "\n";
}

void Compare(const ReachedState& played, const ReachedState& reached, const std::string& path, Expect expect,
             std::string& report) {
  if (reached.pieces != played.pieces) report += path + ": other pieces or squares\n";
  if (reached.side != played.side) Differ(report, path, "side to move", played.side, reached.side);
  for (int c = 0; c < 2; ++c)
    if (reached.material[c] != played.material[c])
      Differ(report, path, "material", played.material[c], reached.material[c]);
  if (expect.positional)
    for (int c = 0; c < 2; ++c)
      if (reached.positional[c] != played.positional[c])
        Differ(report, path, "positional sum", played.positional[c], reached.positional[c]);
  if (expect.rightsAndEp) {
    if (!(reached.key == played.key)) report += path + ": other key\n";
    if (reached.castling != played.castling) Differ(report, path, "castling rights", played.castling, reached.castling);
    if (reached.epSquare != played.epSquare)
      Differ(report, path, "en-passant square", played.epSquare, reached.epSquare);
  }
  if (expect.halfMoves && reached.halfMoves != played.halfMoves)
    Differ(report, path, "plies since the last capture or pawn move", played.halfMoves, reached.halfMoves);
}

// A FEN set-up remembers at most MaxRememberedHalfMoves of its clock.
ReachedState Remembered(ReachedState state) {
  if (state.halfMoves > MaxRememberedHalfMoves) state.halfMoves = MaxRememberedHalfMoves;
  return state;
}

// The board as edit mode receives it: "#", White's pieces, "c", Black's,
// with Black on move through "a2a3" before "edit", as xboard sends it.
std::string EditCommands(const std::string& fen) {
  FenPosition position;
  ReadFen(fen.c_str(), position, nullptr);
  std::string input = position.sideToMove == Black ? "new\nforce\na2a3\nedit\n#\n" : "new\nforce\nedit\n#\n";
  for (int colour = White; colour >= Black; --colour) {
    for (int s = 0; s < BoardSize; ++s) {
      const PieceCode p = position.squares[s];
      if (p == EmptySquare || ColourOf(p) != colour) continue;
      input += std::string(1, "PNBRQK"[PieceKind(p)]) + SquareText(Square(s)) + "\n";
    }
    if (colour == White) input += "c\n";
  }
  return input + ".\n";
}

// The game to ply n + takeBacks through the command loop in force mode,
// then "remove" for each two plies and "undo" for the one left.
std::string TakeBackCommands(const PlayedGame& game, int n, int takeBacks) {
  std::string input = "new\nforce\n";
  for (int i = 0; i < n + takeBacks; ++i) input += MoveText(game.moves[size_t(i)]) + "\n";
  for (int left = takeBacks; left > 0; left -= left >= 2 ? 2 : 1) input += left >= 2 ? "remove\n" : "undo\n";
  return input;
}

// A search of ply n, then of ply k set up with the table of that search,
// which may refuse none of the table's moves.  Three plies, or as many as
// some thousand nodes after the first reach: the quiescence search of a
// wild position may take millions.
void SearchAfterSearch(const PlayedGame& game, int n, int k, std::string& report) {
  const std::string go = "\ngo depth 3 nodes 20000\n";
  const std::string commands =
      "uci\nposition fen " + game.fens[size_t(n)] + go + "position fen " + game.fens[size_t(k)] + go;
  const std::string refused = RefusedTableMove(RunEngineSession(commands, false));
  if (!refused.empty())
    report += "search of ply " + std::to_string(k) + " after ply " + std::to_string(n) + ": " + refused + "\n";
}

}  // namespace

PlayedGame PlayGame(const std::vector<uint8_t>& choices, int maxPlies) {
  PlayedGame game;
  UseNoSettingsFile();
  RunEngineSession("uci\nisready\n");  // a new game: the start position
  game.states.push_back(CurrentState());
  game.fens.push_back(CurrentFen());
  for (size_t i = 0; i < choices.size() && int(game.moves.size()) < maxPlies; ++i) {
    Move* list = nullptr;
    int count = 0;
    GenerateMoves(list, count);
    if (count == 0) break;
    const Move move = list[choices[i] % count];
    FreeMoveList(list);
    MakeMove(move);
    game.moves.push_back(move);
    game.states.push_back(CurrentState());
    game.fens.push_back(CurrentFen());
  }
  return game;
}

std::string CheckSetUpPaths(const PlayedGame& game, int n, int k, int takeBacks) {
  const std::string& fen = game.fens[size_t(n)];
  std::string report;

  // The moves played again in a new game: the positional sums that the moves
  // keep incrementally count with the evaluation tables of the last search
  // (a search builds them, and recomputes the sums at its root), which the
  // other move paths below have too.  The set-up paths place the pieces with
  // the sums at 0.
  RunEngineSession("uci\nisready\n");
  for (int i = 0; i < n; ++i) MakeMove(game.moves[size_t(i)]);
  const ReachedState played = CurrentState();
  FenPosition position;
  if (!ReadFen(fen.c_str(), position, nullptr)) return "the FEN reader refuses " + fen + "\n";
  SetUpFenPosition(position);
  Compare(Remembered(played), CurrentState(), "FEN set-up", {true, false, true}, report);

  RunEngineSession("uci\nposition fen " + fen + "\n");
  Compare(Remembered(played), CurrentState(), "position fen", {true, false, true}, report);

  RunEngineSession("uci\nposition startpos moves" + MovesText(game, 0, n) + "\n");
  Compare(played, CurrentState(), "position startpos moves", {true, true, true}, report);

  // The plies since the last capture or pawn move count from the FEN's clock.
  RunEngineSession("uci\nposition fen " + game.fens[size_t(k)] + " moves" + MovesText(game, k, n) + "\n");
  const bool clockRemembered = game.states[size_t(k)].halfMoves < MaxRememberedHalfMoves;
  Compare(played, CurrentState(), "position fen of ply " + std::to_string(k) + " and moves",
          {clockRemembered, false, true}, report);

  // Edit mode gives the rights of the kings and rooks at home, no en-passant
  // square and no clock.
  RunEngineSession(EditCommands(fen));
  const bool editCanSay = played.castling == played.homeRights && played.epSquare == NoEpSquare;
  Compare(played, CurrentState(), "edit", {false, false, editCanSay}, report);

  if (n + takeBacks <= int(game.moves.size())) {
    RunEngineSession(TakeBackCommands(game, n, takeBacks));
    Compare(played, CurrentState(), "xboard moves and " + std::to_string(takeBacks) + " plies taken back",
            {true, true, true}, report);
  }

  SearchAfterSearch(game, n, k, report);
  return report;
}

std::string GameText(const PlayedGame& game) { return MovesText(game, 0, int(game.moves.size())); }
