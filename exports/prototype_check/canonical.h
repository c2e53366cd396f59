// The machine-level form of a declared type, for comparing a public
// prototype (as a program compiled with the library's headers sees it) with
// the library's definition.  Two types are the same here when they are the
// same in the i386 calling convention and in memory: long and int (both 32
// bits) are one type, and so are the 16-bit wchar_t of programs and the
// library's char16_t; everything else (signedness, widths, pointer levels,
// const, records, argument counts) must agree.  A record the public headers
// keep opaque (a void pointer for programs) is void here: the system's
// exception records and the thread's C++ state.  Included by both sides of
// the check (tools/check_prototypes.py); it includes nothing, since the
// public side sees no host header.
#ifndef VRX_EXPORTS_PROTOTYPE_CHECK_CANONICAL_H
#define VRX_EXPORTS_PROTOTYPE_CHECK_CANONICAL_H

namespace vrx {
struct HeapRecord;
struct CxxThreadState;
struct ClassificationObject;
struct Tm;
struct TimeB;
struct TimeBDouble;
struct DateConventions;
struct StatRecord;
struct StatRecordCompat;
struct UtimeRecord;
struct UtimeRecordCompat;
}
struct lconv;
struct __vrx_lconv;
struct _HeapRecord;
struct tm;
struct timeb;
struct __timeb;
struct dtconv;
struct _stat;
struct __stat;
struct utimbuf;
struct __utimbuf;
struct plat_report;
struct plat_registration;
struct plat_context;

namespace vrx_prototype {

template <class T> struct canonical { using type = T; };
template <class T> using canonical_t = typename canonical<T>::type;

template <> struct canonical<long> { using type = int; };
template <> struct canonical<unsigned long> { using type = unsigned int; };
static_assert(sizeof(long) == sizeof(int), "i386: long and int are one machine type");
#if __WCHAR_MAX__ == 0xffff
template <> struct canonical<wchar_t> { using type = char16_t; };
#endif
// The heap handle of the public headers (Heap_t) points to the library's
// heap record.
template <> struct canonical<_HeapRecord> { using type = vrx::HeapRecord; };
// The time records: the public names and the library's are built from the
// same field lists (include/_vrx/time_records.h).
template <> struct canonical<tm> { using type = vrx::Tm; };
template <> struct canonical<timeb> { using type = vrx::TimeB; };
template <> struct canonical<__timeb> { using type = vrx::TimeBDouble; };
template <> struct canonical<dtconv> { using type = vrx::DateConventions; };
// The file status and file time records, likewise
// (include/_vrx/stat_records.h).
template <> struct canonical<_stat> { using type = vrx::StatRecordCompat; };
template <> struct canonical<__stat> { using type = vrx::StatRecord; };
template <> struct canonical<utimbuf> { using type = vrx::UtimeRecordCompat; };
template <> struct canonical<__utimbuf> { using type = vrx::UtimeRecord; };
// Records programs see only through void pointers.
template <> struct canonical<plat_report> { using type = void; };
template <> struct canonical<plat_registration> { using type = void; };
template <> struct canonical<plat_context> { using type = void; };
template <> struct canonical<vrx::CxxThreadState> { using type = void; };
// The conventions record: struct lconv for programs, the same record under
// a reserved tag in the library (include/_vrx/locale_records.h).
template <> struct canonical<lconv> { using type = __vrx_lconv; };
// A wctrans_t is a method of the classification object, which programs see
// as a void pointer.
template <> struct canonical<vrx::ClassificationObject> { using type = void; };

template <class T> struct canonical<const T> { using type = const canonical_t<T>; };
template <class T> struct canonical<volatile T> { using type = volatile canonical_t<T>; };
template <class T> struct canonical<const volatile T> { using type = const volatile canonical_t<T>; };
template <class T> struct canonical<T *> { using type = canonical_t<T> *; };
template <class T> struct canonical<T &> { using type = canonical_t<T> &; };
template <class T, decltype(sizeof 0) N> struct canonical<T[N]> { using type = canonical_t<T>[N]; };
template <class T> struct canonical<T[]> { using type = canonical_t<T>[]; };
template <class R, class... A> struct canonical<R(A...)> { using type = canonical_t<R>(canonical_t<A>...); };
template <class R, class... A> struct canonical<R(A..., ...)> {
    using type = canonical_t<R>(canonical_t<A>..., ...);
};
template <class R, class... A> struct canonical<R(A...) noexcept> { using type = canonical_t<R(A...)>; };
template <class R, class... A> struct canonical<R(A..., ...) noexcept> { using type = canonical_t<R(A..., ...)>; };

}  // namespace vrx_prototype

#endif
