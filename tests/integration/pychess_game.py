#!/usr/bin/python3
"""Games through PyChess's own engine-communication code, headless.

    pychess_game.py TARQUEN OPPONENT WORKDIR [uci]

With "uci" PyChess drives tarquen with its UCI driver instead (the opponent
stays on CECP), so that the positions come as "position fen ... moves ...".

PyChess (Debian's pychess package) starts both engines with its CECP
driver and plays them against each other in its GameModel, as its GUI does
for an engine-against-engine game: one game from the standard position and
one from a set-up position with Black on move and castling rights, which
PyChess sends with "a2a3" and edit mode.  Each game must end normally
(mate, stalemate, draw rule, resignation or the move limit), with no move
of tarquen that PyChess refused and no engine that died.  Exit status 77
when PyChess cannot be imported.
"""
import asyncio
import os
import sys

# PyChess keeps its settings under HOME: a directory of the run's own.
if len(sys.argv) > 3:
    os.makedirs(os.path.join(sys.argv[3], "home"), exist_ok=True)
    os.environ["HOME"] = os.path.join(sys.argv[3], "home")
try:
    import gi
    gi.require_version("Gtk", "3.0")
    from gi.repository import GLib
    from pychess.Players.CECPEngine import CECPEngine
    from pychess.Players.UCIEngine import UCIEngine
    from pychess.System.SubProcess import SubProcess
    from pychess.Utils.GameModel import GameModel
    from pychess.Utils.TimeModel import TimeModel
    from pychess.Utils import const
    from pychess.Utils.const import WHITE, BLACK, RUNNING, reprResult
except Exception as error:  # PyChess or its GObject bindings are missing
    print("SKIPPED: PyChess cannot be used here: %s" % error)
    sys.exit(77)

# The names of PyChess's reasons for a game's end, and the normal ones.
REASONS = {getattr(const, n): n for n in dir(const)
           if n.startswith(("DRAW_", "WON_", "ABORTED_", "ADJOURNED_")) or n.endswith("_DIED") or
           n in ("DISCONNECTED", "UNKNOWN_REASON")}
NORMAL_ENDS = ("WON_MATE", "WON_RESIGN", "DRAW_50MOVES", "DRAW_INSUFFICIENT", "DRAW_REPETITION",
               "DRAW_STALEMATE", "DRAW_AGREE")
MOVE_LIMIT = 160  # plies; a game that long is stopped as drawn
GAMES = [
    ("standard position", None),
    # Black on move, both sides may castle: PyChess sends force, a2a3, edit.
    ("set-up position, Black on move", "r3k2r/ppp2ppp/2nqbn2/3pp3/3PP3/2NQBN2/PPP2PPP/R3K2R b KQkq - 0 1"),
]


async def start_engine(path, color, workdir, uci=False):
    process = SubProcess(path, args=[], warnwords=("illegal", "error", "exception"), cwd=workdir)
    await process.start()
    engine = (UCIEngine if uci else CECPEngine)(process, color, 2, "")
    engine.setName(os.path.basename(path))

    def options(engine):
        engine.setOptionStrength(8, True)
        engine.setOptionTime(20, 1, 0)
    engine.connect("readyForOptions", options)
    engine.prestart()
    return engine, process


def watch(process, name, said):
    """What the engine says that PyChess would take as a refusal or error,
    and what the UCI side says about a position or command it refused."""
    def line(process, text):
        if text.startswith(("Illegal move", "Error", "info string bad FEN", "info string illegal move",
                            "info string position", "info string go:", "info string unknown command")):
            said.append("%s said: %s" % (name, text.strip()))
    process.connect("line", line)


async def play(tarquen, opponent, workdir, name, fen, tarquen_colour, uci=False):
    timemodel = TimeModel(20, 1)
    model = GameModel(timemodel)
    if fen is not None:
        model.boards = [model.variant(setup=fen)]
        model.variations = [model.boards]
    colours = {tarquen_colour: tarquen, 1 - tarquen_colour: opponent}
    engines = {}
    said = []
    for colour in (WHITE, BLACK):
        engines[colour] = await start_engine(colours[colour], colour, workdir, uci and colours[colour] == tarquen)
        if colours[colour] == tarquen:
            watch(engines[colour][1], "tarquen", said)
    model.setPlayers([engines[WHITE][0], engines[BLACK][0]])
    if fen is not None:
        # As PyChess's game loader does: the engines get the position.
        for colour in (WHITE, BLACK):
            engines[colour][0].setOptionInitialBoard(model)
    ended = asyncio.Event()
    model.connect("game_ended", lambda model, reason: ended.set())
    model.start()
    problems = []
    while not ended.is_set():
        try:
            await asyncio.wait_for(ended.wait(), 1)
        except asyncio.TimeoutError:
            pass
        if model.ply - model.lowply >= MOVE_LIMIT and model.status == RUNNING:
            break
    moves = [m.as_uci() for m in model.moves]
    result = reprResult[model.status]
    reason = REASONS.get(model.reason, str(model.reason)) if ended.is_set() else "move limit"
    print("  %s: tarquen %s, %s (%s) after %d plies: %s" % (
        name, "White" if tarquen_colour == WHITE else "Black", result, reason, len(moves), " ".join(moves)))
    if ended.is_set() and reason not in NORMAL_ENDS:
        # PyChess ends a game by adjudication against an engine whose move
        # it cannot read or validate, and when an engine dies.
        loser = {const.WHITEWON: BLACK, const.BLACKWON: WHITE}.get(model.status)
        dead = {"WHITE_ENGINE_DIED": WHITE, "BLACK_ENGINE_DIED": BLACK}.get(reason)
        if loser == tarquen_colour or dead == tarquen_colour or (loser is None and dead is None):
            problems.append("%s: the game ended abnormally for tarquen (%s)" % (name, reason))
        else:
            print("    (the opponent's fault, not counted: %s)" % reason)
    if not moves:
        problems.append("%s: no move was played" % name)
    problems += ["%s: %s" % (name, text) for text in said]
    for colour in (WHITE, BLACK):
        engine, process = engines[colour]
        try:
            engine.end(model.status, model.reason)
        except Exception:
            pass
        try:
            process.terminate()
        except Exception:
            pass
    return problems


def glib_update(context, loop):
    context.iteration(False)
    loop.call_later(.01, glib_update, context, loop)


def main(tarquen, opponent, workdir, protocol="cecp"):
    os.makedirs(workdir, exist_ok=True)
    loop = asyncio.SelectorEventLoop()
    asyncio.set_event_loop(loop)
    glib_update(GLib.main_context_default(), loop)
    problems = []
    for number, (name, fen) in enumerate(GAMES):
        colour = WHITE if number % 2 == 0 else BLACK
        problems += loop.run_until_complete(
            asyncio.wait_for(play(tarquen, opponent, workdir, name, fen, colour, protocol == "uci"), 600))
    for problem in problems:
        print("  FAIL: " + problem)
    print("pychess games (%s): %d, problems %d" % (protocol, len(GAMES), len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:5]))
