#pragma once

#include <QPointer>
#include <QRect>
#include <QTimer>
#include <vector>

#include "maze/view.h"
#include "ui/place_panel.h"

class QLabel;
class QPainter;

namespace quorvath::ui {

class ReorderPanel;

// Paints the maze view's draw operations into `area`, the 220 x 220 view
// units stretched over it: black fills, one-pixel white lines, the darkness
// text in `painter`'s font.
void PaintMazeView(QPainter& painter, const QRect& area, const std::vector<DrawOp>& ops);

// The maze: the first-person wire view over the whole place area, the status
// line above it, the direction arrow over its middle after each move, and the
// maze's keys.
class MazePanel : public PlacePanel {
  Q_OBJECT

 public:
  MazePanel(FrontEnd& frontEnd, QtUi& ui, QWidget* parent = nullptr);

  void Enter() override;
  // The party moved, turned, took the stairs or came back from camp or a
  // battle: the view and the status line are drawn again.
  void Redraw();
  // The arrow of PartyMove's move, hidden again by tmrMove.
  void ShowMoveArrow(int move);
  // A member's HP line on the party panel after a step.
  void ShowMemberHP(int position, const QString& text);

  const std::vector<DrawOp>& Ops() const { return ops_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void RunKey(int key);
  void PlaceMessageLabel();
  void OpenReorder();
  QLabel* MessageLabel() const;
  QLabel* MoveLabel() const;
  QWidget* PartyFrame() const;

  std::vector<DrawOp> ops_;
  QTimer* tmrMove_ = nullptr;
  QPointer<ReorderPanel> reorder_;
};

}  // namespace quorvath::ui
