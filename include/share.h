#ifndef _VRX_SHARE_H
#define _VRX_SHARE_H

/* Share modes of _sopen. */
#define SH_DENYRW 0x10
#define SH_DENYWR 0x20
#define SH_DENYRD 0x30
#define SH_DENYNO 0x40

#endif
