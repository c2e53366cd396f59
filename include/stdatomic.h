/* stdatomic: atomic objects and operations of C11, over the compiler's
   __atomic built-ins.  Every type here up to 8 bytes is lock-free on the
   i386 processors the library runs on (cmpxchg8b for 8 bytes), and its
   operations compile to instructions.  An atomic object of another size (a
   larger structure) would need a helper library that the run-time does not
   have: such a program fails to link. */
#ifndef _VRX_STDATOMIC_H
#define _VRX_STDATOMIC_H
/* A C header: in C++ it declares nothing (C++ has the language's own
   atomics). */
#ifndef __cplusplus

typedef enum memory_order {
    memory_order_relaxed = __ATOMIC_RELAXED,
    memory_order_consume = __ATOMIC_CONSUME,
    memory_order_acquire = __ATOMIC_ACQUIRE,
    memory_order_release = __ATOMIC_RELEASE,
    memory_order_acq_rel = __ATOMIC_ACQ_REL,
    memory_order_seq_cst = __ATOMIC_SEQ_CST
} memory_order;

#define ATOMIC_BOOL_LOCK_FREE __GCC_ATOMIC_BOOL_LOCK_FREE
#define ATOMIC_CHAR_LOCK_FREE __GCC_ATOMIC_CHAR_LOCK_FREE
#define ATOMIC_CHAR16_T_LOCK_FREE __GCC_ATOMIC_CHAR16_T_LOCK_FREE
#define ATOMIC_CHAR32_T_LOCK_FREE __GCC_ATOMIC_CHAR32_T_LOCK_FREE
#define ATOMIC_WCHAR_T_LOCK_FREE __GCC_ATOMIC_WCHAR_T_LOCK_FREE
#define ATOMIC_SHORT_LOCK_FREE __GCC_ATOMIC_SHORT_LOCK_FREE
#define ATOMIC_INT_LOCK_FREE __GCC_ATOMIC_INT_LOCK_FREE
#define ATOMIC_LONG_LOCK_FREE __GCC_ATOMIC_LONG_LOCK_FREE
#define ATOMIC_LLONG_LOCK_FREE __GCC_ATOMIC_LLONG_LOCK_FREE
#define ATOMIC_POINTER_LOCK_FREE __GCC_ATOMIC_POINTER_LOCK_FREE

typedef _Atomic _Bool atomic_bool;
typedef _Atomic char atomic_char;
typedef _Atomic signed char atomic_schar;
typedef _Atomic unsigned char atomic_uchar;
typedef _Atomic short atomic_short;
typedef _Atomic unsigned short atomic_ushort;
typedef _Atomic int atomic_int;
typedef _Atomic unsigned int atomic_uint;
typedef _Atomic long atomic_long;
typedef _Atomic unsigned long atomic_ulong;
typedef _Atomic long long atomic_llong;
typedef _Atomic unsigned long long atomic_ullong;
typedef _Atomic __CHAR16_TYPE__ atomic_char16_t;
typedef _Atomic __CHAR32_TYPE__ atomic_char32_t;
typedef _Atomic __WCHAR_TYPE__ atomic_wchar_t;
typedef _Atomic __INT_LEAST8_TYPE__ atomic_int_least8_t;
typedef _Atomic __UINT_LEAST8_TYPE__ atomic_uint_least8_t;
typedef _Atomic __INT_LEAST16_TYPE__ atomic_int_least16_t;
typedef _Atomic __UINT_LEAST16_TYPE__ atomic_uint_least16_t;
typedef _Atomic __INT_LEAST32_TYPE__ atomic_int_least32_t;
typedef _Atomic __UINT_LEAST32_TYPE__ atomic_uint_least32_t;
typedef _Atomic __INT_LEAST64_TYPE__ atomic_int_least64_t;
typedef _Atomic __UINT_LEAST64_TYPE__ atomic_uint_least64_t;
typedef _Atomic __INT_FAST8_TYPE__ atomic_int_fast8_t;
typedef _Atomic __UINT_FAST8_TYPE__ atomic_uint_fast8_t;
typedef _Atomic __INT_FAST16_TYPE__ atomic_int_fast16_t;
typedef _Atomic __UINT_FAST16_TYPE__ atomic_uint_fast16_t;
typedef _Atomic __INT_FAST32_TYPE__ atomic_int_fast32_t;
typedef _Atomic __UINT_FAST32_TYPE__ atomic_uint_fast32_t;
typedef _Atomic __INT_FAST64_TYPE__ atomic_int_fast64_t;
typedef _Atomic __UINT_FAST64_TYPE__ atomic_uint_fast64_t;
typedef _Atomic __INTPTR_TYPE__ atomic_intptr_t;
typedef _Atomic __UINTPTR_TYPE__ atomic_uintptr_t;
typedef _Atomic __SIZE_TYPE__ atomic_size_t;
typedef _Atomic __PTRDIFF_TYPE__ atomic_ptrdiff_t;
typedef _Atomic __INTMAX_TYPE__ atomic_intmax_t;
typedef _Atomic __UINTMAX_TYPE__ atomic_uintmax_t;

#define ATOMIC_VAR_INIT(value) (value)
#define kill_dependency(y) (y)

/* The generic functions.  "(void)0, *object" is the object's value type
   without _Atomic, the type the built-ins exchange values in. */
#define atomic_store_explicit(object, desired, order)                      \
    __extension__({                                                         \
        __auto_type __vrx_object = (object);                                \
        __typeof__((void)0, *__vrx_object) __vrx_value = (desired);         \
        __atomic_store(__vrx_object, &__vrx_value, (order));                \
        (void)0;                                                            \
    })
#define atomic_store(object, desired) atomic_store_explicit(object, desired, memory_order_seq_cst)
#define atomic_init(object, value) atomic_store_explicit(object, value, memory_order_relaxed)

#define atomic_load_explicit(object, order)                                \
    __extension__({                                                         \
        __auto_type __vrx_object = (object);                                \
        __typeof__((void)0, *__vrx_object) __vrx_value;                     \
        __atomic_load(__vrx_object, &__vrx_value, (order));                 \
        __vrx_value;                                                        \
    })
#define atomic_load(object) atomic_load_explicit(object, memory_order_seq_cst)

#define atomic_exchange_explicit(object, desired, order)                   \
    __extension__({                                                         \
        __auto_type __vrx_object = (object);                                \
        __typeof__((void)0, *__vrx_object) __vrx_value = (desired);         \
        __typeof__((void)0, *__vrx_object) __vrx_old;                       \
        __atomic_exchange(__vrx_object, &__vrx_value, &__vrx_old, (order)); \
        __vrx_old;                                                          \
    })
#define atomic_exchange(object, desired) atomic_exchange_explicit(object, desired, memory_order_seq_cst)

#define __VRX_ATOMIC_CAS(object, expected, desired, weak, success, failure)                     \
    __extension__({                                                                              \
        __auto_type __vrx_object = (object);                                                     \
        __typeof__((void)0, *__vrx_object) __vrx_value = (desired);                              \
        __atomic_compare_exchange(__vrx_object, (expected), &__vrx_value, (weak), (success),     \
                                  (failure));                                                    \
    })
#define atomic_compare_exchange_strong_explicit(object, expected, desired, success, failure) \
    __VRX_ATOMIC_CAS(object, expected, desired, 0, success, failure)
#define atomic_compare_exchange_weak_explicit(object, expected, desired, success, failure) \
    __VRX_ATOMIC_CAS(object, expected, desired, 1, success, failure)
#define atomic_compare_exchange_strong(object, expected, desired) \
    __VRX_ATOMIC_CAS(object, expected, desired, 0, memory_order_seq_cst, memory_order_seq_cst)
#define atomic_compare_exchange_weak(object, expected, desired) \
    __VRX_ATOMIC_CAS(object, expected, desired, 1, memory_order_seq_cst, memory_order_seq_cst)

/* The built-ins add to a pointer in bytes; the language adds elements.
   The step is the size of the element for a pointer and 1 for an integer
   ("the null value of the type, plus one", as an int). */
#define __VRX_ATOMIC_STEP(object) ((int)(__UINTPTR_TYPE__)((__typeof__((void)0, *(object)))0 + 1))
#define atomic_fetch_add_explicit(object, operand, order) \
    __atomic_fetch_add((object), (operand) * __VRX_ATOMIC_STEP(object), (order))
#define atomic_fetch_sub_explicit(object, operand, order) \
    __atomic_fetch_sub((object), (operand) * __VRX_ATOMIC_STEP(object), (order))
#define atomic_fetch_or_explicit(object, operand, order) __atomic_fetch_or((object), (operand), (order))
#define atomic_fetch_xor_explicit(object, operand, order) __atomic_fetch_xor((object), (operand), (order))
#define atomic_fetch_and_explicit(object, operand, order) __atomic_fetch_and((object), (operand), (order))
#define atomic_fetch_add(object, operand) atomic_fetch_add_explicit(object, operand, memory_order_seq_cst)
#define atomic_fetch_sub(object, operand) atomic_fetch_sub_explicit(object, operand, memory_order_seq_cst)
#define atomic_fetch_or(object, operand) atomic_fetch_or_explicit(object, operand, memory_order_seq_cst)
#define atomic_fetch_xor(object, operand) atomic_fetch_xor_explicit(object, operand, memory_order_seq_cst)
#define atomic_fetch_and(object, operand) atomic_fetch_and_explicit(object, operand, memory_order_seq_cst)

/* Answered at compile time: every object of a size the processor can
   exchange in one instruction is lock-free. */
#define atomic_is_lock_free(object) ((_Bool)__atomic_always_lock_free(sizeof(*(object)), 0))

/* The functions that are not generic. */
static __inline__ void atomic_thread_fence(memory_order __order) { __atomic_thread_fence(__order); }
static __inline__ void atomic_signal_fence(memory_order __order) { __atomic_signal_fence(__order); }

typedef struct atomic_flag {
    unsigned char __vrx_set;
} atomic_flag;
#define ATOMIC_FLAG_INIT {0}

static __inline__ _Bool atomic_flag_test_and_set_explicit(volatile atomic_flag *__flag, memory_order __order) {
    return __atomic_test_and_set(&__flag->__vrx_set, __order);
}
static __inline__ _Bool atomic_flag_test_and_set(volatile atomic_flag *__flag) {
    return __atomic_test_and_set(&__flag->__vrx_set, __ATOMIC_SEQ_CST);
}
static __inline__ void atomic_flag_clear_explicit(volatile atomic_flag *__flag, memory_order __order) {
    __atomic_clear(&__flag->__vrx_set, __order);
}
static __inline__ void atomic_flag_clear(volatile atomic_flag *__flag) {
    __atomic_clear(&__flag->__vrx_set, __ATOMIC_SEQ_CST);
}
#define atomic_thread_fence(order) __atomic_thread_fence(order)
#define atomic_signal_fence(order) __atomic_signal_fence(order)

#endif /* __cplusplus */
#endif
