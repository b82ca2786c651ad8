#include "rentormn/inactive/inactive_room.h"

#include <cmath>
#include <limits>

#include "common/layouts.h"
#include "rentormn/state/session.h"

namespace rentora {

namespace {

bool whole(float v) {
  return std::isfinite(v) && std::floor(v) == v;
}

// A record number read from a pointer field: a whole number from 1 to
// `limit`, or 0 when it is none (the value is compared before converting,
// so that no huge value is ever converted).
long record_number(float v, long limit) {
  if (!whole(v) || v < 1 || v > static_cast<float>(limit)) return 0;
  return static_cast<long>(v);
}

LedgerRoom room_of_buffer(Session& s) {
  return inactive_ledger_room(s, s.ledger.P);
}

}  // namespace

LedgerRoom inactive_ledger_room(Session& s, long record) {
  Record& buffer = s.files.buffer(Channel::InactiveName);
  const Record self = buffer;
  const long ledger_records = s.files.count(Channel::InactiveLedger);
  LedgerRoom room;
  room.first = record_number(self.number(tenant::CurrentBalance), ledger_records);
  room.last = room.first - 1;
  if (room.first == 0 || record < 1) return room;

  // The neighbours: every other inactive record with a first ledger record.
  long end = ledger_records;
  long previous_first = 0;
  float previous_last = 0;
  bool consistent = true;
  const long records = s.files.count(Channel::InactiveName);
  for (long r = 1; r <= records && consistent; ++r) {
    if (r == record) continue;
    s.files.read(Channel::InactiveName, r);
    const long first =
        record_number(buffer.number(tenant::CurrentBalance), std::numeric_limits<long>::max() / 2);
    if (first == 0) continue;
    if (r < record) {
      consistent = first < room.first;
      if (first > previous_first) {
        previous_first = first;
        previous_last = buffer.number(tenant::LastLedgerRecord);
      }
    } else {
      consistent = first > room.first;
      if (first - 1 < end) end = first - 1;
    }
  }
  buffer = self;
  // The lines of the record before must end before this room begins.
  if (!consistent || previous_last >= static_cast<float>(room.first)) return room;
  room.end = end;

  const float last = self.number(tenant::LastLedgerRecord);
  if (!whole(last) || last > static_cast<float>(room.end)) return room;
  room.sound = true;
  if (last >= static_cast<float>(room.first)) room.last = static_cast<long>(last);
  return room;
}

const LedgerBook& inactive_ledgers() {
  static const LedgerBook book{LedgerKind::Inactive, Channel::InactiveName, Channel::InactiveLedger,
                               Channel::InactiveMessages, room_of_buffer};
  return book;
}

}  // namespace rentora
