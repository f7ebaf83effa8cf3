/* The least a door can do before its first byte to the caller: open the
   line named by LINTEL_COM1 and write one byte to it. Plain C on libc alone,
   the floor for the door's start-up. */
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

int main(void) {
  const char* path = getenv("LINTEL_COM1");
  if (path == NULL) return 1;
  int fd = open(path, O_RDWR | O_NOCTTY);
  if (fd < 0) return 1;
  return write(fd, "\r", 1) == 1 ? 0 : 1;
}
