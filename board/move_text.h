// The 7-character move text, the piece letters and the capture separator.
#pragma once

#include "board/types.h"

extern char pieceLetters[256];
extern THREAD_OWNED char captureSeparator;
// Front-end modes the texts depend on, set by the command loop: force mode
// (no 'x' for the engine's captures) and "go" received (castling written
// with letters for the engine, with digits for the opponent).
extern int forceMode;
extern int goReceived;

void BuildPieceLetters();
// Letters for every piece, or blanks for all of them (the move reader
// matches the opponent's words against texts without letters).
void FillPieceLetters(bool blank);
// captureSeparator := 'x' when the engine is the side moving outside force mode, else '-'.
void SetCaptureSeparator();
// Text of a move not yet made, on the current board; text gets 7 characters and a zero.
void WriteMoveText(const Move& move, char* text);

// What a move's text depends on besides the move and the piece making it,
// one bit each: the engine is the side moving, the engine plays Black, "go"
// received, captures written with 'x'.
enum : uint8_t { TextEngineMoves = 1, TextEngineBlack = 2, TextGoReceived = 4, TextCaptureX = 8 };
// The modes of a move made now, with the capture separator SetCaptureSeparator would set.
uint8_t MoveTextContext();
// The text of move made by mover under context.
void WriteMoveTextAs(const Move& move, PieceCode mover, uint8_t context, char* text);
// Castling as the lines of thinking write it, "  O-O  " or " O-O-O ",
// whoever castles and whether or not "go" came (GUIs that read a line's
// moves know the letters; the digits and squares are for the move reader's
// matching); nullptr for any other move.
const char* LetterCastlingText(const Move& move);
// The text recorded for ply p, written first if the move was made without it.
const char* RecordedMoveText(int p);
// How the protocol writes castling: as the king's move (e1g1), as the king
// taking its own rook (UCI's Chess960: e1h1, b1a1), or with letters (O-O,
// O-O-O: xboard's fischerandom).
enum CastlingNotation : uint8_t { CastleAsKingMove, CastleAsKingTakesRook, CastleAsLetters };
extern CastlingNotation castlingNotation;
// The move as the protocol writes it: from and to squares and a lower-case
// promotion letter (e2e4, e7e8q, castling as castlingNotation says); text
// gets at most 5 characters and a zero.
void WriteCoordinateMove(const Move& move, char* text);
