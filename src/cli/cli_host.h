// Headless stand-ins for the bar's controls and a terminal in place of the toolkit, so the
// command-line companion runs the very reader and builder that the bar runs.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/toolkit.h"

namespace querlo::cli {

// Geometry that nobody sees: every control of the terminal host sits at 0,0 with no size.
template <class Base>
class HeadlessControl : public Base {
 public:
  WindowHandle Handle() const override { return 0; }
  int Left() const override { return 0; }
  int Top() const override { return 0; }
  int Width() const override { return 0; }
  int Height() const override { return 0; }
  bool SetLeft(int) override { return true; }
  bool SetTop(int) override { return true; }
  bool SetWidth(int twips) override { return twips >= 0; }
  bool SetHeight(int twips) override { return twips >= 0; }
  bool Visible() const override { return false; }
  void SetVisible(bool) override {}
};

// A list that raises its click handler at once when the selection is set, as the bar's does.
class HeadlessList : public HeadlessControl<ListControl> {
 public:
  // Where items go instead of being kept: each is handed over with its index as it is added,
  // so a listing printed as it is found holds none of it. Such items read as empty texts.
  using Sink = std::function<void(int index, const std::string& text)>;
  void SetSink(Sink sink) { sink_ = std::move(sink); }

  void SetClickHandler(std::function<void()> handler) override { on_click_ = std::move(handler); }
  void Clear() override;
  void Add(const std::string& text) override;
  int Count() const override { return static_cast<int>(items_.size()) + passed_on_; }
  std::string Item(int index) const override;
  int SelectedIndex() const override { return selected_; }
  bool SetSelectedIndex(int index) override;

 private:
  std::vector<std::string> items_;
  int passed_on_ = 0;  // items handed to the sink
  int selected_ = -1;
  std::function<void()> on_click_;
  Sink sink_;
};

class HeadlessLabel : public HeadlessControl<LabelControl> {
 public:
  std::string Text() const override { return text_; }
  void SetText(const std::string& text) override { text_ = text; }
  Colour BackColour() const override { return 0; }
  Colour ForeColour() const override { return 0; }
  bool SetBackColour(Colour) override { return true; }
  bool SetForeColour(Colour) override { return true; }
  void SetBold(bool) override {}
  void Refresh() override {}

 private:
  std::string text_;
};

class HeadlessText : public HeadlessControl<TextControl> {
 public:
  explicit HeadlessText(std::string text) : text_(std::move(text)) {}
  std::string Text() const override { return text_; }
  void SetText(const std::string& text) override { text_ = text; }
  void Select(int, int) override {}
  bool SetFocus() override { return false; }

 private:
  std::string text_;
};

// How the Yes/No question is answered: from the command line, or by asking on the terminal.
enum class Answer { Ask, Yes, No };

// Message boxes become "TITLE: TEXT" lines on standard error.
class TerminalUi : public Ui {
 public:
  TerminalUi(std::ostream& err, std::istream& in, Answer answer, bool interactive)
      : err_(err), in_(in), answer_(answer), interactive_(interactive) {}

  // True once a message with an OK button (a failure or a refusal) has been shown.
  bool ShowedFailure() const { return failures_ > 0; }
  bool ShowedAnything() const { return shown_ > 0; }

  MsgAnswer MessageBox(MsgIcon icon, MsgButtons buttons, const std::string& title,
                       const std::string& text) override;
  void SetWaitCursor(bool) override {}
  void PumpEvents() override {}  // no window events to run
  double TwipsPerPixelX() const override { return 15; }
  double TwipsPerPixelY() const override { return 15; }
  int ScreenWidth() const override { return 0; }
  int ScreenHeight() const override { return 0; }
  void EndProgram() override {}  // nothing here ever ends the program from within

 private:
  MsgAnswer Ask(MsgAnswer by_default);

  std::ostream& err_;
  std::istream& in_;
  Answer answer_;
  bool interactive_;
  int failures_ = 0;
  int shown_ = 0;
};

}  // namespace querlo::cli
