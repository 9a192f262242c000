/* SPDX-License-Identifier: MIT
 * The entry point of minimizer-pictures.so, the module that draws the pictures of a run. The
 * program loads it only when a picture is asked for, so that a run without pictures never
 * loads Qt. The run's record crosses as plain data (cli/picture_run.h flattens it and builds
 * it again on the module's side); the module draws what the plot library makes of it. */
#pragma once

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MINIMIZER_PICTURES_ABI 6
#define MINIMIZER_PICTURES_ENTRY "minimizer_pictures_write"

/* One stored point: x1, x2 and its objective value. */
struct MinimizerPicturePoint {
  double x[2];
  double value;
};

/* One iteration as the engine records it. */
struct MinimizerPictureIteration {
  int move;
  double step;
  int halvings;
  double d;
  double grad_norm;
  int trial_count;
  int first_trial; /* index into MinimizerPictureRun::trials */
  int stored_trials;
  double gradient[2]; /* the difference quotients at X the trials moved along */
};

/* One trial of an iteration. */
struct MinimizerPictureTrial {
  double x[2];
  double step;
  double value;
  double d;
  int accepted;
};

/* The record of the run to draw (the engine's Run, flattened) and the files to write. */
struct MinimizerPictureRun {
  int abi;             /* MINIMIZER_PICTURES_ABI */
  int function;        /* the built-in function's index, when formula is NULL */
  const char* formula; /* the student's formula as typed, numbers with '.', or NULL */
  int var_count;
  double start[2], low[2], high[2];
  double step_factor, trial_step, tolerance, point_limit;
  int check_range;
  const struct MinimizerPicturePoint* points; /* points 0 ... point_count - 1 */
  int point_count;
  int in_range;
  int has_outside;
  double outside[2]; /* the candidate that left the interval */
  int stop;          /* the engine's StopReason as a number */
  const struct MinimizerPictureIteration* iterations;
  int iteration_count;
  const struct MinimizerPictureTrial* trials;
  int trial_count;
  int has_stalled;
  struct MinimizerPictureIteration stalled;
  int has_rejected;
  double first_rejected[2];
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
 * message says why) or 3 when a write failed; the message goes to message[0 .. size). */
typedef int (*MinimizerPicturesWrite)(const struct MinimizerPictureRun* run, char* message,
                                      size_t size);
int minimizer_pictures_write(const struct MinimizerPictureRun* run, char* message, size_t size);

#ifdef __cplusplus
}
#endif
