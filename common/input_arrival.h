#pragma once
// Whether input may have arrived on a descriptor since the kernel was last
// asked, known without asking it: the kernel signals each arrival (O_ASYNC,
// SIGIO, sent to the thread that armed it) and the signal sets a flag. The
// keyboard poll of a printing loop asks the kernel only when the flag is
// set, so that the check between printed lines costs a load while nothing
// is typed, and a key typed before a check is still seen by that check.
//
// One descriptor at a time: the flag is the process's. Where the descriptor
// cannot signal its input, every check asks the kernel.
namespace rentora {

class InputArrival {
 public:
  explicit InputArrival(int fd);
  // The descriptor's flags as they were.
  ~InputArrival();
  InputArrival(const InputArrival&) = delete;
  InputArrival& operator=(const InputArrival&) = delete;

  bool may_have_arrived() const;
  // Just before the kernel is asked what is waiting: from here on only a
  // new arrival sets the flag.
  void looking();
  // The kernel gave some input, and more may be waiting behind it.
  void more_may_wait() { note(); }

  // Sets the flag; safe in a signal handler (a resize is noticed so).
  static void note();
  // The descriptor's flags as they were; safe in a signal handler, for the
  // exit paths that run from one.
  static void disarm();

 private:
  bool armed_ = false;
};

}  // namespace rentora
