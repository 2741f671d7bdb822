#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "io/session.h"
#include "platform/machine.h"
#include "platform/terminal/keys.h"
#include "platform/terminal/terminal.h"

namespace support {

// A terminal for tests: keys come from a script, output bytes are kept, and width and
// interactivity are whatever the test sets.
class ScriptedTerminal : public platform::Terminal {
 public:
  std::string output;               // every byte written, in order
  std::deque<platform::Key> keys;   // typed ahead; read_key takes from the front
  std::deque<platform::Key> later;  // typed after the keyboard was next emptied
  int columns = 80;
  bool input_terminal = true;
  bool output_terminal = true;
  int discards = 0;
  int pauses = 0;
  int keyboard_depth = 0;  // raw-mode sessions open now
  bool moved_to_standard_error = false;
  std::function<void()> before_key;  // called before each key is handed out

  // Types `text`, one character key a byte.
  void type(std::string_view text) {
    for (const char byte : text)
      keys.push_back(platform::Key::character(static_cast<unsigned char>(byte)));
  }
  void press(platform::KeyCode code) { keys.push_back(platform::Key::of(code)); }

  // Makes standard input a redirected stream holding `bytes`.
  void redirect_input(std::string_view bytes) {
    input_terminal = false;
    keys.clear();
    platform::RedirectedKeys decoder;
    for (const char byte : bytes) {
      if (auto key = decoder.feed(static_cast<unsigned char>(byte))) keys.push_back(*key);
    }
  }

  void write(std::string_view bytes) override { output += bytes; }
  bool input_is_terminal() override { return input_terminal; }
  bool output_is_terminal() override { return output_terminal; }
  int width() override { return output_terminal ? columns : platform::default_terminal_width; }
  void move_to_standard_error() override { moved_to_standard_error = true; }
  void begin_keyboard() override { ++keyboard_depth; }
  void end_keyboard() override { --keyboard_depth; }
  platform::Key read_key() override {
    if (before_key) before_key();
    if (keys.empty()) return platform::Key::of(platform::KeyCode::end_of_input);
    const platform::Key key = keys.front();
    keys.pop_front();
    return key;
  }
  void discard_typeahead() override {
    ++discards;
    keys = std::move(later);
    later.clear();
  }
  void short_pause() override { ++pauses; }
};

// Puts a terminal in a machine of the test's own over the host, with an io session on that
// machine, which a test hands to the console; both are dropped with the object. Each session
// starts a fresh record, cursor at column 1, so nothing needs resetting by hand.
class InstalledTerminal {
 public:
  explicit InstalledTerminal(platform::Terminal& terminal)
      : machine_(with_terminal(terminal), platform::parse_printer_target("")) {}
  InstalledTerminal(const InstalledTerminal&) = delete;
  InstalledTerminal& operator=(const InstalledTerminal&) = delete;

  // The io session on the terminal.
  io::Session& session() { return session_; }

 private:
  static platform::Host with_terminal(platform::Terminal& terminal) {
    platform::Host host = platform::real_host();
    host.terminal = &terminal;
    return host;
  }

  platform::Machine machine_;
  io::Session session_{machine_};
};

}  // namespace support
