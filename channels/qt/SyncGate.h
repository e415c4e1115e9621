#pragma once
// Copying a page's state into its window without the copy running inside
// itself. Setting a widget may make it signal (a focus move, a list filled)
// and what the page then does may ask for the copy again; asked while it
// runs, the copy runs once more when it is done instead.
namespace tq {

class SyncGate {
 public:
  // Runs copy, and again for as long as Run was called while it ran.
  template <class Copy>
  void Run(Copy&& copy) {
    if (running_) {
      again_ = true;
      return;
    }
    running_ = true;
    do {
      again_ = false;
      copy();
    } while (again_);
    running_ = false;
  }

  // The copy is running: what the widgets report now is the program's own
  // doing, not the user's.
  bool Running() const { return running_; }

 private:
  bool running_ = false;
  bool again_ = false;
};

}  // namespace tq
