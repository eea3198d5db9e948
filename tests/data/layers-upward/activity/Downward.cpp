#include "settings/uQuivvoDM.h" // downward: allowed
