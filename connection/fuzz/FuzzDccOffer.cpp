// Fuzz target: the parameters of a CTCP DCC request read as an offer, with
// the file-name cleaner the reader calls. The bytes are read as UTF-8, as
// the wire brings them, and, when there is an even number of them, also as
// UTF-16 code units, so that lone surrogates arrive too. Besides crashes and
// sanitizer reports it stops on a broken promise: an offer let through with
// an address of 0, a port out of range, a negative size or no file name, a
// "none" that carries anything, or a cleaned name that could leave its
// folder, hide, forge a line or disguise itself.

#include "connection/DccOffer.h"

#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void check(bool ok) {
    if (!ok)
        std::abort();
}

// Characters a cleaned name never holds: separators of paths, lines and
// paragraphs, control characters, and the format characters, which draw as
// nothing and so can disguise a name (the zero-width non-joiner and joiner
// may stay). Judged by code point, so that a character outside the basic
// plane counts by its own category.
bool mustBeMapped(char32_t c) {
    if (c == 0x200C || c == 0x200D)
        return false;
    const QChar::Category category = QChar::category(c);
    return c == u'/' || c == u'\\' || c == 0x2028 || c == 0x2029 ||
           category == QChar::Other_Control || category == QChar::Other_Format;
}

void checkName(const QString& name) {
    check(!name.isEmpty() && name != u"." && name != u".." && !name.startsWith(u'.'));
    check(name.toUtf8().size() <= 255);
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (c.isHighSurrogate()) {
            check(i + 1 < name.size() && name[i + 1].isLowSurrogate());
            check(!mustBeMapped(QChar::surrogateToUcs4(c, name[i + 1])));
            ++i;
        } else {
            check(!c.isLowSurrogate() && !mustBeMapped(c.unicode()));
        }
    }
}

void checkOffer(const QString& params) {
    const DccOffer offer = ReadDccOffer(params);
    switch (offer.kind) {
    case DccOfferKind::None:
        check(offer.refusal.isEmpty() && offer.safeName.isEmpty() && offer.address == 0 &&
              offer.port == 0 && offer.size == 0);
        return;
    case DccOfferKind::Chat:
        check(offer.safeName.isEmpty());
        if (offer.refusal.isEmpty())
            check(offer.address != 0 && offer.port != 0);
        return;
    case DccOfferKind::Send:
        if (!offer.safeName.isEmpty())
            checkName(offer.safeName);
        if (offer.refusal.isEmpty())
            check(!offer.safeName.isEmpty() && offer.address != 0 && offer.port != 0 &&
                  offer.size >= 0);
        return;
    }
    check(false);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    checkOffer(QString::fromUtf8(bytes));
    if (size % 2 == 0) {
        QString units(qsizetype(size / 2), Qt::Uninitialized);
        std::memcpy(units.data(), data, size);
        checkOffer(units);
    }
    return 0;
}
