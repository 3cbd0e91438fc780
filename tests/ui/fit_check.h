/*
 * Finds every place where a window fails to show its text in full or where a widget sticks out of
 * its parent, and returns one readable line per fault for a test to report. FitProblems first lets
 * pending events run, then visits the top widget and each visible descendant in the same window.
 * It checks each widget's geometry against its parent and hands labels, lists, frames and buttons
 * to their own measurements. WidgetName, Drawn and the S conversion shape every message, and
 * Joined turns the lines into a single indented block for a failure report.
 */
#pragma once

// Whether a window shows all of its text: every label, list line, frame
// caption and button measured with the font it is drawn in against the room
// its widget gives it, and every child inside its parent.
#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocumentFragment>
#include <QWidget>
#include <set>
#include <string>
#include <vector>

#include "ui/style.h"

namespace quorvath::ui {

// Menus show every line at once; other lists (the roster, the goods) may
// scroll.
inline const std::set<QString>& MenuLists() {
  // Built once on first use; a list whose object name appears here gets the no-scrolling check in
  // CheckList.
  static const std::set<QString> menus = {"lstVerandil", "lstEdgeOfTown", "lstRank",  "lstProvingGrounds",
                                          "lstHobrecht", "lstINN",        "lstShop",  "lstBuy",
                                          "lstMaking",   "lstStatus",     "lstClass", "lstParty",
                                          "lstCommand",  "lstReorder"};
  return menus;
}

inline std::string WidgetName(const QWidget* w) {
  // Only the nearest named ancestor is prefixed, not the whole chain: an unnamed QLabel inside
  // "fraParty" is reported as "fraParty/QLabel".
  std::string name = w->objectName().isEmpty() ? w->metaObject()->className() : S(w->objectName());
  for (const QWidget* p = w->parentWidget(); p != nullptr; p = p->parentWidget()) {
    if (!p->objectName().isEmpty()) return S(p->objectName()) + "/" + name;
  }
  return name;
}

// A frame caption or button text as it is drawn: "&&" is one "&", a lone "&"
// marks the next letter and takes no room.
inline QString Drawn(const QString& mnemonicText) {
  QString out;
  for (qsizetype i = 0; i < mnemonicText.size(); ++i) {
    // Traced: "&&A" skips the first "&" and keeps the second, giving "&A"; "&File" gives "File". A
    // lone "&" at the very end has no next letter, so it is kept.
    if (mnemonicText[i] == QLatin1Char('&') && i + 1 < mnemonicText.size()) ++i;
    out += mnemonicText[i];
  }
  return out;
}

inline void CheckLabel(const QLabel& label, std::vector<std::string>& out) {
  if (label.text().isEmpty()) return;
  // Markup is reduced to plain text so tags take no width; with AutoText, Qt's own guess decides
  // whether the text is markup.
  const QString text = label.textFormat() == Qt::RichText ||
                               (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text()))
                           ? QTextDocumentFragment::fromHtml(label.text()).toPlainText()
                           : label.text();
  // The room is the contents rect less the label's margin on all four sides.
  const QRect room =
      label.contentsRect().adjusted(label.margin(), label.margin(), -label.margin(), -label.margin());
  const QFontMetrics fm = label.fontMetrics();
  if (label.wordWrap()) {
    // A wrapped label's width is given, so only its height can fall short; heightForWidth gives
    // the height the wrapped text needs at the current width.
    const int need = label.heightForWidth(label.width());
    if (need > label.height()) {
      out.push_back(WidgetName(&label) + ": wrapped \"" + S(text) + "\" needs " + std::to_string(need) +
                    " px of height, has " + std::to_string(label.height()));
    }
    return;
  }
  // With no flags, each newline starts a line, so the width is that of the widest line and the
  // height covers every line.
  const QSize need = fm.size(0, text);
  if (need.width() > room.width() || need.height() > room.height()) {
    out.push_back(WidgetName(&label) + ": \"" + S(text) + "\" needs " + std::to_string(need.width()) + "x" +
                  std::to_string(need.height()) + ", has " + std::to_string(room.width()) + "x" +
                  std::to_string(room.height()));
  }
}

inline void CheckList(const QListWidget& list, std::vector<std::string>& out) {
  const QFontMetrics fm = list.fontMetrics();
  // The item view leaves a small margin either side of the text.
  const int margins = 2 * (list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1);
  const int room = list.viewport()->width();
  for (int r = 0; r < list.count(); ++r) {
    const QListWidgetItem* item = list.item(r);
    if (item->isHidden()) continue;
    const int need = fm.horizontalAdvance(item->text()) + margins;
    if (need > room) {
      out.push_back(WidgetName(&list) + " line " + std::to_string(r) + " \"" + S(item->text()) + "\" needs " +
                    std::to_string(need) + " px, has " + std::to_string(room));
    }
    const QRect rect = list.visualItemRect(item);
    // A row lower than the font's height clips the text vertically.
    if (rect.height() < fm.height()) {
      out.push_back(WidgetName(&list) + " line " + std::to_string(r) + " is " +
                    std::to_string(rect.height()) + " px high, its text " + std::to_string(fm.height()));
    }
  }
  int rows = 0;
  for (int r = 0; r < list.count(); ++r) rows += list.visualItemRect(list.item(r)).height();
  // Lists not named in MenuLists may scroll, so only menus are held to showing every row in the
  // viewport's height.
  if (MenuLists().count(list.objectName()) != 0 && rows > list.viewport()->height()) {
    out.push_back(WidgetName(&list) + ": a menu that needs scrolling to show its " +
                  std::to_string(list.count()) + " lines (" + std::to_string(list.viewport()->height()) +
                  " px for " + std::to_string(rows) + ")");
  }
}

// Every fault of `top` and its visible children, one line each.
inline std::vector<std::string> FitProblems(QWidget* top) {
  std::vector<std::string> out;
  // Pending layout and resize events run first, so the sizes measured below are current.
  QApplication::processEvents();
  QList<QWidget*> widgets = top->findChildren<QWidget*>();
  // findChildren searches recursively; the top widget is put in front so it is checked as well.
  widgets.prepend(top);
  for (QWidget* w : widgets) {
    // Widgets inside other top-level windows, such as dialogs parented here, are left for their
    // own check.
    if (!w->isVisible() || (w != top && w->window() != top)) continue;
    // Names starting with "qt_" are Qt's own internal widgets.
    if (w->objectName().startsWith(QLatin1String("qt_"))) continue;  // the parts of a scroll area
    if (QWidget* parent = w->parentWidget(); w != top && parent != nullptr && !w->isWindow() &&
                                             qobject_cast<QScrollBar*>(w) == nullptr &&
                                             !parent->rect().contains(w->geometry())) {
      const QRect g = w->geometry();
      out.push_back(WidgetName(w) + " lies partly outside its parent: " + std::to_string(g.x()) + "," +
                    std::to_string(g.y()) + " " + std::to_string(g.width()) + "x" +
                    std::to_string(g.height()) + " in " + std::to_string(parent->width()) + "x" +
                    std::to_string(parent->height()));
    }
    if (const auto* label = qobject_cast<QLabel*>(w)) CheckLabel(*label, out);
    if (const auto* list = qobject_cast<QListWidget*>(w)) CheckList(*list, out);
    if (const auto* frame = qobject_cast<QGroupBox*>(w); frame != nullptr && !frame->title().isEmpty()) {
      // The caption sits 8 px in, with 4 px either side of it.
      const int need = frame->fontMetrics().horizontalAdvance(Drawn(frame->title())) + 16;
      if (need > frame->width()) {
        out.push_back(WidgetName(w) + ": caption \"" + S(frame->title()) + "\" needs " +
                      std::to_string(need) + " px, has " + std::to_string(frame->width()));
      }
    }
    if (const auto* button = qobject_cast<QAbstractButton*>(w);
        button != nullptr && button->sizeHint().width() > button->width()) {
      out.push_back(WidgetName(w) + ": button \"" + S(button->text()) + "\" is cut");
    }
  }
  return out;
}

inline std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  // Each line starts on a new line with a two-space indent, so no problems give an empty string
  // after the message's "size:".
  for (const std::string& line : lines) all += "\n  " + line;
  return all;
}

}  // namespace quorvath::ui
