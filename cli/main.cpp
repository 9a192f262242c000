// SPDX-License-Identifier: MIT
#include <iostream>

#include "cli/companion.h"
#ifdef MINIMIZER_PICTURES
#include "cli/pictures.h"
#endif

int main(int argc, char** argv) {
  cli::PictureWriter pictures;
#ifdef MINIMIZER_PICTURES
  pictures = cli::pictures::WritePictures;
#endif
  return cli::Run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr, pictures);
}
