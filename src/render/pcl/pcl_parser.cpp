/*
 * Turns a byte stream into text, escape, command and data events, one byte per call, so a sequence
 * may be split anywhere between reads. The state runs from text through escape and group to value,
 * and the last letter brings it back to text. Each parameter letter sends one command. A count
 * that the receiver sets during a command waits until the sequence ends; that many bytes then
 * bypass the states.
 */
#include "render/pcl/pcl_parser.h"

#include <algorithm>

namespace render {
namespace {

constexpr unsigned char esc = 0x1b;
constexpr double value_limit = 32767;  // PCL clamps every value to this range
constexpr long data_limit = 32767;

bool parameter_character(unsigned char byte) { return byte >= '!' && byte <= '/'; }
bool group_character(unsigned char byte) { return byte >= '`' && byte <= '~'; }
bool final_letter(unsigned char byte) { return byte >= '@' && byte <= '^'; }
bool two_character(unsigned char byte) { return byte >= '0' && byte <= '~'; }

}  // namespace

void PclParser::expect_data(long count) { pending_data_ = std::clamp(count, 0L, data_limit); }

// Introducer and group are kept, so ESC &l1o6D yields two commands that both belong to &l.
void PclParser::start_value() {
  command_.value = 0;
  command_.has_value = false;
  command_.relative = false;
  digits_ = false;
  fraction_ = false;
  scale_ = 1;
  negative_ = false;
}

void PclParser::put(unsigned char byte, PclEvents& events) {
  // Tested before the state, so that an escape byte within data starts no sequence.
  if (data_left_ > 0) {
    --data_left_;
    events.data(byte);
    return;
  }
  switch (state_) {
    case State::text:
      if (byte == esc)
        state_ = State::escape;
      else
        events.text(byte);
      return;
    case State::escape:
      if (parameter_character(byte)) {
        command_ = Command{};
        command_.introducer = static_cast<char>(byte);
        start_value();
        state_ = State::group;
      } else if (two_character(byte)) {
        state_ = State::text;
        events.escape(byte);
      } else {
        // Not a sequence: the escape is dropped and the byte read afresh.
        state_ = State::text;
        put(byte, events);
      }
      return;
    case State::group:
      state_ = State::value;
      if (group_character(byte)) {
        command_.group = static_cast<char>(byte);
        return;
      }
      // Without a group, this same byte already belongs to the value, like the 0 in ESC %0B.
      break;
    case State::value: break;
  }

  // Inside the values of a parameterised sequence.
  if (byte >= '0' && byte <= '9') {
    const double digit = byte - '0';
    if (fraction_) {
      scale_ /= 10;
      if (scale_ >= 1e-4) command_.value += digit * scale_;
    } else {
      // Clamping at each digit keeps a long run of digits from growing without bound.
      command_.value = std::min(command_.value * 10 + digit, value_limit);
    }
    digits_ = true;
    command_.has_value = true;
    return;
  }
  if ((byte == '+' || byte == '-') && !digits_ && !fraction_ && !command_.relative) {
    command_.relative = true;
    negative_ = byte == '-';
    return;
  }
  if (byte == '.' && !fraction_) {
    fraction_ = true;
    return;
  }
  // A lower-case letter ends one parameter and keeps the sequence open for another.
  const bool more = group_character(byte);
  if (more || final_letter(byte)) {
    if (negative_) command_.value = -command_.value;
    command_.letter = static_cast<char>(more ? byte - 32 : byte);
    if (!more) state_ = State::text;
    events.command(command_);  // may ask for data, which follows the whole sequence
    if (!more) {
      data_left_ = pending_data_;
      pending_data_ = 0;
    } else {
      start_value();
    }
    return;
  }
  // A byte that cannot stand in a sequence ends it unfinished and is read afresh.
  state_ = State::text;
  // A count from an earlier parameter must not carry over into a later sequence.
  pending_data_ = 0;
  put(byte, events);
}

}  // namespace render
