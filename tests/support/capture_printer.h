#pragma once
// The printer's test form: captures every byte sent, job by job; can be told
// to fail a given line, or be switched off. It takes every line as it ends
// unless told to take blocks. It can pass everything on to a destination
// under test as well.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/errors.h"
#include "common/printer.h"

namespace rentora {

class CapturePrinter : public PrinterPort {
 public:
  int send(std::string_view bytes) override;
  int end_job() override;
  void drop_job() override;
  void name_job(std::string_view name) override;
  bool files_documents() const override { return next_ != nullptr && next_->files_documents(); }
  void begin_document(const TenantDocument& document) override;
  void document_balance(float balance) override;
  int end_document() override;
  void drop_document() override;
  std::size_t block_size() const override { return block_; }
  void take_blocks(std::size_t bytes = kDefaultBlock) { block_ = bytes; }

  // All bytes sent so far, and those of each ended job.
  const std::string& bytes() const { return bytes_; }
  const std::vector<std::string>& jobs() const { return jobs_; }
  // The name each ended job was given last ("" when none).
  const std::vector<std::string>& job_names() const { return job_names_; }
  // Sends made so far (lines, form feeds and control bytes each count one).
  int sends() const { return sends_; }
  // The send that holds the n-th line from now on (1 = the next one) fails
  // with `code`, and so do the following `times` - 1 attempts; a retry then
  // gets through. Lines are counted by their line ends.
  void fail_at_send(int n, int code, int times = 1);
  // Every send fails with `code` (a printer switched off) until switched on.
  void switch_off(int code = error::kDeviceUnavailable) { off_code_ = code; }
  void switch_on() { off_code_ = 0; }
  int failures() const { return failures_; }

  // Passes every call on to `port` too, and answers with its results: what
  // the port fails is not captured.
  void pass_on_to(PrinterPort& port) { next_ = &port; }

 private:
  std::string bytes_;
  std::string job_;
  std::vector<std::string> jobs_;
  std::string name_;
  std::vector<std::string> job_names_;
  int sends_ = 0;
  int fail_in_ = 0;
  int fail_code_ = 0;
  int fail_times_ = 0;
  int off_code_ = 0;
  int failures_ = 0;
  std::size_t block_ = 0;
  PrinterPort* next_ = nullptr;
};

}  // namespace rentora
