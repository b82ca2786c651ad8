/*
 * Keeps what is sent both as one running text and job by job, and decides first whether a send is
 * to fail. A chained port gets the bytes before they are kept here. They gather in job_ until
 * end_job moves them, with the name, into two lists that share one index.
 */
#include "support/capture_printer.h"

#include <algorithm>

namespace rentora {

int CapturePrinter::send(std::string_view bytes) {
  ++sends_;
  // Each line end in the bytes is one more line towards the failing one.
  std::size_t lines = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
  if (lines == 0) lines = 1;
  if (off_code_ != 0) {
    ++failures_;
    return off_code_;
  }
  if (fail_in_ > 0 && static_cast<std::size_t>(fail_in_) <= lines) {
    ++failures_;
    // With `times` 3, two more sends fail, whatever they hold, and the fourth gets through.
    if (--fail_times_ > 0) {
      fail_in_ = 1;
    } else {
      fail_in_ = 0;
    }
    return fail_code_;
  }
  // The failing line lies beyond this send: 5 with two line ends becomes 3.
  if (fail_in_ > 0) fail_in_ -= static_cast<int>(lines);
  if (next_ != nullptr) {
    if (const int code = next_->send(bytes)) return code;
  }
  bytes_ += bytes;
  job_ += bytes;
  return 0;
}

int CapturePrinter::end_job() {
  if (next_ != nullptr) {
    // The job and its name stay in place on a failure, so the end can be tried again.
    if (const int code = next_->end_job()) return code;
  }
  if (!job_.empty()) {
    jobs_.push_back(job_);
    job_names_.push_back(name_);
  }
  job_.clear();
  name_.clear();
  return 0;
}

void CapturePrinter::drop_job() {
  if (next_ != nullptr) next_->drop_job();
}

void CapturePrinter::name_job(std::string_view name) {
  if (job_.empty()) name_ = name;
  if (next_ != nullptr) next_->name_job(name);
}

void CapturePrinter::begin_document(const TenantDocument& document) {
  if (next_ != nullptr) next_->begin_document(document);
}

void CapturePrinter::document_balance(float balance) {
  if (next_ != nullptr) next_->document_balance(balance);
}

int CapturePrinter::end_document() {
  return next_ != nullptr ? next_->end_document() : 0;
}

void CapturePrinter::drop_document() {
  if (next_ != nullptr) next_->drop_document();
}

void CapturePrinter::fail_at_send(int n, int code, int times) {
  fail_in_ = n;
  fail_code_ = code;
  fail_times_ = times;
}

}  // namespace rentora
