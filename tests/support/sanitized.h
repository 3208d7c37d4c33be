#ifndef TAVRIMO_SANITIZED_H
#define TAVRIMO_SANITIZED_H

// TAVRIMO_SANITIZED is defined in a build under AddressSanitizer or
// ThreadSanitizer, whose allocators keep freed memory and grow the process:
// tests of resident memory skip there.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TAVRIMO_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TAVRIMO_SANITIZED 1
#endif
#endif

#endif // TAVRIMO_SANITIZED_H
