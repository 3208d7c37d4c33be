#ifndef TAVRIMO_SITEREDIRECT_H
#define TAVRIMO_SITEREDIRECT_H

#include "net/pagefailure.h"

#include <QString>

#include <optional>

// Why a redirect from the site to `target` (an absolute address) is not
// followed, or nothing when it may be. The program reads one site: it
// follows the site only within its own scheme, host and port, and never to
// an address that carries credentials.
std::optional<PageFailure::Kind> redirectRefusal(const QString &siteBase, const QString &target);

#endif // TAVRIMO_SITEREDIRECT_H
