#pragma once
#include <QCoro/QCoroTask>

namespace lanque::test {

// Tests are not client code: they wait for an exchange in a local event loop of the calling thread.
template <class T> T wait(QCoro::Task<T>&& task)
{
    return QCoro::waitFor(std::move(task));
}

} // namespace lanque::test
