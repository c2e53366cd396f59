/* Model of the runtime lock protocol: a count changed indivisibly, a wake
   flag taken by exchange, and an event semaphore that stays posted until
   reset.  Three threads each take and release the lock twice; at no time may
   two of them hold it.

   Built with -DPOST_FIRST it models the release that posts the event before
   clearing the wake flag, which lets a second waiter woken by the same post
   in beside the first. */

int count = -1;
bit wake = 0;
bit posted = 0;
byte holders = 0;

inline request() {
    atomic { count++; t = count }
    if
    :: t <= 0 -> skip
    :: else ->
        do
        :: posted == 1 ->
            atomic { old = wake; wake = 1 }
            if
            :: old == 0 -> posted = 0; break
            :: else -> skip   /* another waiter took this wake-up */
            fi
        od
    fi;
    holders++;
    assert(holders <= 1);
}

inline release() {
    holders--;
    atomic { count--; t = count }
    if
    :: t < 0 -> skip
    :: else ->
#ifdef POST_FIRST
        posted = 1;
        wake = 0;
#else
        wake = 0;
        posted = 1;
#endif
    fi
}

proctype user() {
    int t;
    bit old;
    byte round = 0;
    do
    :: round < 2 -> request(); release(); round++
    :: else -> break
    od
}

init {
    atomic { run user(); run user(); run user() }
}
