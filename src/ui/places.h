#pragma once

namespace quorvath::ui {

class MainWindow;
class QtUi;
struct FrontEnd;

// Builds every place panel of the main window and adds it (one line each in
// places.cpp).
void AddPlaces(MainWindow& main, FrontEnd& frontEnd, QtUi& ui);

}  // namespace quorvath::ui
