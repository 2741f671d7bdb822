#include "io/console/line_input.h"

#include "io/console/console.h"
#include "io/console/line_echo.h"
#include "io/console/line_editor.h"
#include "io/numbered_error.h"
#include "io/session.h"
#include "platform/terminal/terminal.h"

namespace io {

std::string prompted_line_input(Session& session, std::string_view prompt) {
  platform::Terminal& terminal = session.terminal();
  // Raw mode before the prompt shows, so that nothing typed after it is echoed by the terminal.
  platform::KeyboardSession keyboard(terminal);
  console_write_at_cursor(session, prompt);
  LineEcho echo(session);
  LineEditor editor;
  bool any_key = false;
  for (;;) {
    const platform::Key key = terminal.read_key();
    if (key.code == platform::KeyCode::end_of_input) {
      // A last line without its line end still counts; an input that is over gives nothing.
      if (!any_key) raise_error(err::input_past_end);
      echo.finish(editor.line());
      return editor.line();
    }
    any_key = true;
    switch (editor.press(key)) {
      case LineEditor::Outcome::edited: echo.show(editor.line(), editor.cursor()); break;
      case LineEditor::Outcome::refused: beep(session); break;
      case LineEditor::Outcome::finished: echo.finish(editor.line()); return editor.line();
      case LineEditor::Outcome::interrupted:
        terminal.discard_typeahead();
        echo.leave_at_cursor();
        console_write_at_cursor(session, "*Break*");
        keyboard.end();
        key_wait(session);
        throw EndOfRun{break_status};
    }
  }
}

}  // namespace io
