// Moves entered into simulated games of each kind people play: a picker, a
// click that selects, a game that follows the pointer, and one that takes
// nothing. The truth is the game's own state, never a reading of it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "helper.h"
#include "move_text.h"
#include "simulated_game.h"

namespace devyatik {
namespace {

using test::SimulatedGame;
using Kind = SimulatedGame::Kind;

const std::string kPuzzle = "530070000600195000098000060800060003400803001700020006060000280000419005000080079";

std::string Digits(const THelper& helper) {
    std::string text;
    for (const auto v : helper.Cells()) text += static_cast<char>('0' + v);
    return text;
}

// The board captured with the pointer on it, the puzzle loaded, the level set.
void Start(THelper& helper, SimulatedGame& game, std::uint8_t level) {
    game.Pointer = game.CellCentre(4, 4);
    ASSERT_TRUE(helper.Prepare());
    helper.SetDigitMap(std::string_view(kPuzzle));
    helper.SetAutomaticLevel(level);
    game.Pointer = {1100, 900};  // on the helper's own window, say
}

struct GameCase {
    const char* name;
    Kind kind;
    int pitch;
    DigitEntry entry;
    friend void PrintTo(const GameCase& c, std::ostream* os) { *os << c.name; }
};

class EveryGame : public ::testing::TestWithParam<GameCase> {};

// Ten moves at level 3: each lands in the game, exactly as made here, and
// the pointer is back each time.
TEST_P(EveryGame, TakesTenMovesAtLevelThree) {
    const GameCase& c = GetParam();
    SimulatedGame game(c.kind, kPuzzle, c.pitch);
    THelper helper(game);
    Start(helper, game, 3);
    for (int move = 1; move <= 10; ++move) {
        helper.Run();
        ASSERT_FALSE(helper.MoveProblem()) << "move " << move << ": " << *helper.MoveProblem();
        ASSERT_NE(helper.Step(), cNO_MOVE);
        EXPECT_EQ(game.Cells(), Digits(helper)) << "move " << move;
        EXPECT_EQ(game.Pointer, (TPoint{1100, 900}));
    }
    EXPECT_EQ(game.KeysIgnored, 0);
    EXPECT_EQ(helper.AutomaticLevel(), TAutomaticLevel::alLevel3);
}

// Level 2 leaves no digit in the game: the picker is open with the
// pointer on the digit's button, or the cell is selected (hovered) for the
// player's key.
TEST_P(EveryGame, LeavesNoDigitAtLevelTwo) {
    const GameCase& c = GetParam();
    SimulatedGame game(c.kind, kPuzzle, c.pitch);
    THelper helper(game);
    Start(helper, game, 2);
    helper.Run();
    ASSERT_FALSE(helper.MoveProblem());
    EXPECT_EQ(game.Cells(), kPuzzle);
    const TCellInfo step = helper.Step();
    if (c.entry == DigitEntry::Picker) {
        EXPECT_NE(game.Pointer, game.CellCentre(step.Point.x, step.Point.y));
        game.LeftDown();
        game.LeftUp();  // the player's own click on the button the pointer shows
        EXPECT_EQ(game.Cells()[static_cast<std::size_t>(step.Point.y * 9 + step.Point.x)], '0' + step.Value);
    } else {
        const TPoint centre = game.CellCentre(step.Point.x, step.Point.y);
        EXPECT_LE(std::abs(game.Pointer.X - centre.X) + std::abs(game.Pointer.Y - centre.Y), 2);
        game.HasKeyboard = true;
        game.TypeDigit(step.Value);  // the player's own key
        EXPECT_EQ(game.Cells(), Digits(helper));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Games, EveryGame,
    ::testing::Values(GameCase{"picker_at_64px", Kind::Picker, 64, DigitEntry::Picker},
                      GameCase{"picker_at_40px", Kind::Picker, 40, DigitEntry::Picker},
                      GameCase{"selects_at_48px", Kind::Selects, 48, DigitEntry::Typed},
                      GameCase{"selects_at_88px", Kind::Selects, 88, DigitEntry::Typed},
                      GameCase{"follows_hover_at_48px", Kind::FollowsHover, 48, DigitEntry::TypedOnHover},
                      GameCase{"follows_hover_at_34px", Kind::FollowsHover, 34, DigitEntry::TypedOnHover}),
    [](const auto& tested) { return std::string(tested.param.name); });

// A game that takes nothing: the move is taken back here, not listed, the
// level goes back to none, and the message names the cell, the digit and
// what the game shows.
TEST(MoveEntry, AMoveThatDoesNotLandIsTakenBackAndNamed) {
    SimulatedGame game(Kind::Deaf, kPuzzle, 56);
    THelper helper(game);
    Start(helper, game, 3);
    helper.Run();
    ASSERT_TRUE(helper.MoveProblem());
    const TCellInfo step = helper.Step();
    const std::string& problem = *helper.MoveProblem();
    EXPECT_NE(problem.find(CellName(step.Point.x, step.Point.y)), std::string::npos) << problem;
    EXPECT_NE(problem.find("цифра " + std::to_string(step.Value)), std::string::npos) << problem;
    EXPECT_NE(problem.find("пусто"), std::string::npos) << problem;
    EXPECT_EQ(Digits(helper), kPuzzle);
    EXPECT_EQ(helper.AutomaticLevel(), TAutomaticLevel::alNone);
    EXPECT_EQ(game.Pointer, (TPoint{1100, 900}));
}

// The player entered a digit in the game, and took one of the puzzle's
// out: the next move is found on the game's board, which the helper takes.
TEST(MoveEntry, FollowsTheGamesBoard) {
    SimulatedGame game(Kind::Selects, kPuzzle, 50);
    THelper helper(game);
    Start(helper, game, 3);
    game.Enter(2, 0, 4);
    helper.Run();
    EXPECT_TRUE(helper.FollowedGame());
    ASSERT_FALSE(helper.MoveProblem()) << *helper.MoveProblem();
    EXPECT_EQ(helper.GetCellValue({2, 0}), 4);
    EXPECT_EQ(game.Cells(), Digits(helper));
    helper.Run();
    EXPECT_FALSE(helper.FollowedGame());
}

// A game that follows the pointer gets the digit without a click, so its
// own digit never goes in; it has the keyboard from the desktop.
TEST(MoveEntry, AGameThatFollowsThePointerIsNeverClicked) {
    SimulatedGame game(Kind::FollowsHover, kPuzzle, 48);
    THelper helper(game);
    Start(helper, game, 3);
    for (int move = 0; move < 3; ++move) helper.Run();
    EXPECT_EQ(game.Clicks, 0);
    EXPECT_EQ(game.Cells(), Digits(helper));
}

// A game slow to draw (a picker that fades in, a digit drawn a moment
// later) is waited for, not taken for one that failed.
TEST(MoveEntry, WaitsForASlowGame) {
    for (const Kind kind : {Kind::Picker, Kind::Selects, Kind::FollowsHover}) {
        SimulatedGame game(kind, kPuzzle, 60);
        game.DrawDelayWaits = 3;
        THelper helper(game);
        Start(helper, game, 3);
        for (int move = 0; move < 3; ++move) {
            helper.Run();
            ASSERT_FALSE(helper.MoveProblem()) << *helper.MoveProblem();
        }
        EXPECT_EQ(game.Cells(), Digits(helper));
    }
}

// The desktop refuses one input call of the move, whichever it is: no
// move is listed, the message names what could not be done and the
// desktop's reason (never the board), and the pointer is back.
TEST(MoveEntry, ARefusedInputEndsTheMoveAndSaysWhy) {
    for (const Kind kind : {Kind::Picker, Kind::Selects, Kind::FollowsHover}) {
        int callsOfAMove = 0;
        {
            SimulatedGame game(kind, kPuzzle, 52);
            THelper helper(game);
            Start(helper, game, 3);
            const int before = game.InputCalls;
            helper.Run();
            ASSERT_FALSE(helper.MoveProblem());
            callsOfAMove = game.InputCalls - before;
        }
        ASSERT_GE(callsOfAMove, 3);
        // The last call puts the pointer back: refused, the digit is in all the same.
        for (int refused = 0; refused < callsOfAMove - 1; ++refused) {
            SimulatedGame game(kind, kPuzzle, 52);
            THelper helper(game);
            Start(helper, game, 3);
            game.RefuseCall = game.InputCalls + refused;
            helper.Run();
            ASSERT_TRUE(helper.MoveProblem()) << int(kind) << " call " << refused;
            const std::string& problem = *helper.MoveProblem();
            EXPECT_EQ(problem.rfind("Ход в игре не сделан: не удалось ", 0), 0u) << problem;
            EXPECT_NE(problem.find("сеанс управления закрыт"), std::string::npos) << problem;
            EXPECT_EQ(problem.find("прочитать"), std::string::npos) << problem;
            EXPECT_EQ(Digits(helper), kPuzzle) << problem;
            EXPECT_EQ(helper.AutomaticLevel(), TAutomaticLevel::alNone);
            EXPECT_EQ(game.Pointer, (TPoint{1100, 900})) << problem;
        }
    }
}

// The pointer goes back to where the player pressed for the move, not to
// where the desktop last saw it; without a press point, to where it was.
TEST(MoveEntry, ThePointerGoesBackToThePress) {
    SimulatedGame game(Kind::Picker, kPuzzle, 50);
    THelper helper(game);
    Start(helper, game, 3);
    helper.SetReturnPoint(TPoint{30, 700});
    helper.Run();
    ASSERT_FALSE(helper.MoveProblem()) << *helper.MoveProblem();
    EXPECT_EQ(game.Pointer, (TPoint{30, 700}));
    game.Pointer = {1000, 20};
    helper.Run();
    EXPECT_EQ(game.Pointer, (TPoint{1000, 20}));
}

// The assistant's own window beside the board repaints itself at every
// look (its grid of digits in active and inactive colours): left out, the
// moves go exactly as with no window there, each digit entered the same way.
TEST(MoveEntry, TheOwnWindowIsLeftOutOfTheLooks) {
    const TRect own{200 + 9 * 44 + 60, 150, 200 + 9 * 44 + 60 + 214, 150 + 420};
    const auto play = [&](bool ownWindowShown) {
        SimulatedGame game(Kind::Picker, kPuzzle, 44);
        if (ownWindowShown) game.Flickering = own;
        THelper helper(game);
        Start(helper, game, 3);
        helper.SetOwnWindow(own);
        for (int move = 1; move <= 10; ++move) {
            helper.Run();
            EXPECT_FALSE(helper.MoveProblem()) << "move " << move << ": " << *helper.MoveProblem();
        }
        EXPECT_EQ(game.Cells(), Digits(helper));
        return std::pair{game.Clicks, game.KeysTyped};
    };
    EXPECT_EQ(play(true), play(false));
}

// A desktop that hands the key on late (3 s) is waited for; one that
// never does is still told within a bounded time.
TEST(MoveEntry, AKeyHandedOnLateStillLands) {
    SimulatedGame game(Kind::Selects, kPuzzle, 50);
    game.KeyDelayWaits = 300;
    THelper helper(game);
    Start(helper, game, 3);
    helper.Run();
    ASSERT_FALSE(helper.MoveProblem()) << *helper.MoveProblem();
    EXPECT_EQ(game.Cells(), Digits(helper));
}

// The last move of a puzzle, answered by the game's end: it counts, the
// board here is full. A last move the game never took does not count,
// whatever the look of the game's end.
TEST(MoveEntry, TheWinningMoveCounts) {
    const std::string solution = "534678912672195348198342567859761423426853791713924856961537284287419635345286179";
    const std::string lastHole = "534678912672195348198342567859761423426850791713924856961537284287419635345286179";
    struct EndCase {
        const char* name;
        Kind kind;
        SimulatedGame::End look;
        int endWaits;
        bool counts;
        double dialogTopRow = 5.5;
    };
    using End = SimulatedGame::End;
    for (const EndCase& c : {EndCase{"dialog with the digit", Kind::Selects, End::Dialog, 0, true},
                             EndCase{"dialog a moment later", Kind::Selects, End::Dialog, 3, true},
                             EndCase{"dialog over the cell", Kind::Selects, End::Dialog, 0, true, 3.5},
                             EndCase{"digits hidden", Kind::Picker, End::HidesDigits, 0, true},
                             EndCase{"digits hidden, typed", Kind::Selects, End::HidesDigits, 0, true},
                             EndCase{"no answer", Kind::Deaf, End::HidesDigits, 0, false}}) {
        SimulatedGame game(c.kind, lastHole, 52);
        game.EndLook = c.look;
        game.EndWaits = c.endWaits;
        game.DialogTopRow = c.dialogTopRow;
        THelper helper(game);
        game.Pointer = game.CellCentre(4, 4);
        ASSERT_TRUE(helper.Prepare());
        helper.SetDigitMap(std::string_view(lastHole));
        helper.SetAutomaticLevel(3);
        game.Pointer = {1100, 900};
        helper.Run();
        EXPECT_EQ(!helper.MoveProblem(), c.counts) << c.name << ": " << helper.MoveProblem().value_or("");
        EXPECT_EQ(Digits(helper), c.counts ? solution : lastHole) << c.name;
        EXPECT_EQ(game.Cells(), c.counts ? solution : lastHole) << c.name;
    }
}

}  // namespace
}  // namespace devyatik
