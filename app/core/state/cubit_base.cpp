/*
 * Closes a state holder once, at the latest when it is destroyed.
 */
#include "core/state/cubit_base.h"

void CubitBase::close()
{
    if (_closed) {
        return;
    }
    _closed = true;
    Q_EMIT closed();
}

CubitBase::~CubitBase()
{
    close();
}
