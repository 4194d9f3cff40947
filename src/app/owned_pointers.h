// Releasing what Game owns through plain pointers: engine objects by their
// reference count, program objects by delete. Both leave the pointer null.
#pragma once

namespace app {

template <class T>
void ReleaseAndClear(T*& p) {
  if (p != nullptr) p->Release();
  p = nullptr;
}

template <class T>
void DeleteAndClear(T*& p) {
  delete p;
  p = nullptr;
}

}  // namespace app
