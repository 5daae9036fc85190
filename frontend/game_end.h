// Game-end rules: endgame test, material census, resignation, draw claims and offers.
#pragma once

extern int resignCounter;
extern int insufficientMaterial;
extern int drawAcceptable;
extern int futilePosition;
extern int futileAnnounced;

// Before an engine search: sets endgamePhase and prints its line once.
void EndgameTest();
void MaterialCensus();
// After the search; true when the engine resigned and the loop must end.
bool ApplyResignation();
// True when a draw was claimed and the loop must end.
bool ApplyDrawClaims();
// After the move is shown, before it is played.
void ApplyDrawOffers();
// The answer to the opponent's "draw".
void AnswerDrawOffer();
void ResetGameEndState();
