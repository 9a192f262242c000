/* SPDX-License-Identifier: MIT
 * The entry point of minimizer-pictures.so, the module that draws the pictures of a run. The
 * program loads it only when a picture is asked for, so that a run without pictures never
 * loads Qt. The runs cross as the engine's own C++ records (engine::Run), which both sides
 * compile from the same headers: the request carries the program's build id, and the module
 * reads nothing else of it unless the id is its own (MINIMIZER_BUILD_ID, a hash of the
 * headers that define the record and of the compiler, given to both by the build). */
#pragma once

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MINIMIZER_PICTURES_ENTRY "minimizer_pictures_write"

/* The runs to draw, all in one picture of each kind asked for, and the files to write. */
struct MinimizerPictureRequest {
  const char* build; /* MINIMIZER_BUILD_ID of the program that asks */
  const void* runs;  /* const engine::Run[run_count], at least one */
  size_t run_count;
  const char* map_path;       /* the bytes given on the command line, or NULL */
  const char* values_path;    /* likewise */
  const char* animation_path; /* --animation, or NULL */
  const char* frames_dir;     /* --frames, or NULL */
  double fps;                 /* frames a second of both */
  const char* surface_path;   /* --surface, or NULL */
  double view[2];             /* its azimuth and elevation, degrees */
};

/* Draws the pictures asked for; each file appears whole or not at all, and neither is renamed
 * into place before both are written. Returns 0, or 2 when a picture cannot be made (the
 * message says why; also for a request of another build) or 3 when a write failed; the
 * message goes to message[0 .. size). */
typedef int (*MinimizerPicturesWrite)(const struct MinimizerPictureRequest* request, char* message,
                                      size_t size);
int minimizer_pictures_write(const struct MinimizerPictureRequest* request, char* message,
                             size_t size);

#ifdef __cplusplus
}
#endif
