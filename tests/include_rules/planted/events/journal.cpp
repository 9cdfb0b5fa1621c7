#include "files/output_file.h"
