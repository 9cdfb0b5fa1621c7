#include "shell/winstuff.h"
