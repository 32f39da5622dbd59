#include "editor/ChannelEdits.h"
