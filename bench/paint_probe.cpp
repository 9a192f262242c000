// SPDX-License-Identifier: MIT
// Preloaded by bench/startup into the window and into its yardstick: the first time the
// process hands painted pixels to the X server for a window (an MIT-SHM image put, or the copy
// of a pixmap when the server has no shared memory), writes the wall-clock time in nanoseconds
// to the file that PAINT_PROBE_OUT names. The calls themselves pass on unchanged.
#include <dlfcn.h>
#include <xcb/xcb.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fstream>

namespace {

std::atomic<bool> seen{false};

void FirstPaint() {
  if (seen.exchange(true)) return;
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  if (const char* out = std::getenv("PAINT_PROBE_OUT")) {
    std::ofstream(out) << static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec << '\n';
  }
}

// The library's own function: after this probe, or in `library` when that was loaded
// privately with the platform plugin.
template <class Function>
Function Next(const char* name, const char* library) {
  void* function = ::dlsym(RTLD_NEXT, name);
  if (!function) {
    if (void* handle = ::dlopen(library, RTLD_LAZY | RTLD_NOLOAD)) function = ::dlsym(handle, name);
  }
  if (!function) std::abort();
  return reinterpret_cast<Function>(function);
}

}  // namespace

extern "C" {

// libxcb-shm's request, declared here as its header (not installed) declares it.
__attribute__((visibility("default"))) xcb_void_cookie_t xcb_shm_put_image(
    xcb_connection_t* c, xcb_drawable_t drawable, xcb_gcontext_t gc, uint16_t total_width,
    uint16_t total_height, uint16_t src_x, uint16_t src_y, uint16_t src_width, uint16_t src_height,
    int16_t dst_x, int16_t dst_y, uint8_t depth, uint8_t format, uint8_t send_event,
    uint32_t shmseg, uint32_t offset) {
  using Put = xcb_void_cookie_t (*)(xcb_connection_t*, xcb_drawable_t, xcb_gcontext_t, uint16_t,
                                    uint16_t, uint16_t, uint16_t, uint16_t, uint16_t, int16_t,
                                    int16_t, uint8_t, uint8_t, uint8_t, uint32_t, uint32_t);
  static const Put next = Next<Put>("xcb_shm_put_image", "libxcb-shm.so.0");
  FirstPaint();
  return next(c, drawable, gc, total_width, total_height, src_x, src_y, src_width, src_height,
              dst_x, dst_y, depth, format, send_event, shmseg, offset);
}

__attribute__((visibility("default"))) xcb_void_cookie_t xcb_copy_area(
    xcb_connection_t* c, xcb_drawable_t src_drawable, xcb_drawable_t dst_drawable,
    xcb_gcontext_t gc, int16_t src_x, int16_t src_y, int16_t dst_x, int16_t dst_y, uint16_t width,
    uint16_t height) {
  using Copy =
      xcb_void_cookie_t (*)(xcb_connection_t*, xcb_drawable_t, xcb_drawable_t, xcb_gcontext_t,
                            int16_t, int16_t, int16_t, int16_t, uint16_t, uint16_t);
  static const Copy next = Next<Copy>("xcb_copy_area", "libxcb.so.1");
  FirstPaint();
  return next(c, src_drawable, dst_drawable, gc, src_x, src_y, dst_x, dst_y, width, height);
}

}  // extern "C"
