#include "platform/windowbuffer.h"

#include <QBackingStore>
#include <QImage>
#include <QWidget>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace WindowBuffer {

void prepare(QWidget *window)
{
#if defined(Q_OS_LINUX) && defined(MADV_POPULATE_WRITE)
    if (!window || !window->isWindow() || !window->isVisible())
        return;
    QBackingStore *store = window->backingStore();
    if (!store)
        return;
    // The same size the first paint asks for, so that the paint keeps this buffer.
    const QSize size = window->size() * window->devicePixelRatio();
    store->resize(window->size());
    auto *image = dynamic_cast<QImage *>(store->paintDevice());
    if (!image || image->isNull() || image->size() != size)
        return;
    const quintptr page = quintptr(sysconf(_SC_PAGESIZE));
    const quintptr first = quintptr(image->constBits()) & ~(page - 1);
    const quintptr end = (quintptr(image->constBits()) + quintptr(image->sizeInBytes()) + page - 1) & ~(page - 1);
    // The pages are made writable and present; their contents stay as they are.
    madvise(reinterpret_cast<void *>(first), end - first, MADV_POPULATE_WRITE);
#else
    Q_UNUSED(window);
#endif
}

} // namespace WindowBuffer
