// One registry transaction for a group of writes, joining the caller's transaction
// when one is already open on this thread.
#pragma once

#include "platform/registry/Registry.h"

namespace gyro {

class ScopedRegTransaction {
public:
    ScopedRegTransaction() {
        LONG err = RegBeginTransaction();
        m_bOwner = err == ERROR_SUCCESS;
        m_bUsable = m_bOwner || err == ERROR_INVALID_STATE;
    }
    ~ScopedRegTransaction() {
        if (m_bOwner)
            RegRollbackTransaction();
    }
    ScopedRegTransaction(const ScopedRegTransaction&) = delete;
    ScopedRegTransaction& operator=(const ScopedRegTransaction&) = delete;

    bool Usable() const { return m_bUsable; }

    // Makes the writes permanent; a joined transaction is left to its owner.
    bool Commit() {
        if (!m_bOwner)
            return m_bUsable;
        m_bOwner = false;
        return RegCommitTransaction() == ERROR_SUCCESS;
    }

private:
    bool m_bOwner = false;
    bool m_bUsable = false;
};

} // namespace gyro
