#pragma once

#include <QGroupBox>
#include <functional>
#include <string>

class QLineEdit;

namespace quorvath::ui {

// fraMove, "転移魔法": the three offsets of the coordinate teleport (east,
// south, down). Each box takes only digits and "-", typed or pasted, and
// selects its text when it gets the focus; Enter in any box runs the
// teleport, Esc calls it off.
class MovePanel : public QGroupBox {
  Q_OBJECT

 public:
  explicit MovePanel(QWidget* parent = nullptr);

  // Back to "0", "0", "0" with the floor box focused, as each cast opens it.
  void Open();

  std::function<void(const std::string& x, const std::string& y, const std::string& z)> onRun;
  std::function<void()> onCancel;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* txtXMove_ = nullptr;
  QLineEdit* txtYMove_ = nullptr;
  QLineEdit* txtZMove_ = nullptr;
};

}  // namespace quorvath::ui
