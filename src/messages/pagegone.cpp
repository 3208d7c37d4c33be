#include "pagegone.h"

bool pageGone(int status)
{
    return status == 404 || status == 410;
}
