// SPDX-License-Identifier: MIT
#include <unistd.h>

#include <csignal>
#include <ostream>

#include "cli/companion.h"
#include "cli/output.h"
#ifndef MINIMIZER_NO_PICTURES
#include "cli/picture_loader.h"
#endif

int main(int argc, char** argv) {
  cli::HoldStandardDescriptors();
  // A file size limit fails the write (EFBIG): a write error, not the end of the program.
  std::signal(SIGXFSZ, SIG_IGN);
  cli::FdStreamBuf outBuffer(STDOUT_FILENO), errBuffer(STDERR_FILENO);
  std::ostream out(&outBuffer), err(&errBuffer);
  cli::PictureWriter pictures;
#ifndef MINIMIZER_NO_PICTURES
  pictures = cli::ModulePictureWriter();
#endif
  return cli::Run(std::vector<std::string>(argv + 1, argv + argc), out, err, pictures,
                  cli::ProgressFits(STDOUT_FILENO, STDERR_FILENO));
}
