// What Qt takes to paint the maze view at 1280 x 960, against the 16 ms of
// one frame: the busiest view of a corridor full of doors, and the dark.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "core/game.h"
#include "maze/maze.h"
#include "maze/view.h"
#include "ui/maze_panel.h"
#include "ui/style.h"

namespace quorvath {
namespace {

// Every square walled on three sides with doors in each, so every slot of
// the view draws its front and both walls with their doors.
std::vector<DrawOp> BusiestView() {
  Game game;
  for (int x = 0; x < kFloorSide; ++x) {
    for (int y = 0; y < kFloorSide; ++y) {
      game.WallsAt(1, x, y) = kSideNorth | kSideEast | kSideWest;
      game.DoorsAt(1, x, y) = kSideNorth | kSideEast | kSideWest;
    }
  }
  game.Floor = 1;
  game.PosX = 5;
  game.PosY = 5;
  LoadFloor(game);
  return MazeViewOps(game);
}

void Paint(benchmark::State& state, const std::vector<DrawOp>& ops) {
  QImage image(1280, 960, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter painter(&image);
    painter.setFont(ui::TextFont(14));
    ui::PaintMazeView(painter, image.rect(), ops);
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["ops"] = static_cast<double>(ops.size());
}

void BM_PaintBusiestView1280x960(benchmark::State& state) { Paint(state, BusiestView()); }
BENCHMARK(BM_PaintBusiestView1280x960)->Unit(benchmark::kMicrosecond);

void BM_PaintDarkness1280x960(benchmark::State& state) {
  Game game;
  game.Floor = 1;
  game.CellFlagsAt(1, 0, 0) = kCellDark;
  Paint(state, MazeViewOps(game));
}
BENCHMARK(BM_PaintDarkness1280x960)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quorvath

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  quorvath::ui::ApplyClassicLook(app);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
