// The system calls of the program in the web page, in place of Emscripten's
// file system: the page has one file, the printer's LPT1.PRN, kept by the
// page itself (Module.printerFile) so that it outlives a run of the program:
// a new run appends to it as the desktop's printer file keeps what was
// printed before. Opened for writing it is descriptor 3, which appends;
// opened for reading (the page's printout reader), a descriptor of its own
// from 4 on, which reads on from where it stopped as the file grows.
// Standard output and error go to Module.print and Module.printErr (the
// console) line by line. Anything else a system call asks for does not
// exist here.

mergeInto(LibraryManager.library, {
  $scFiles__postset: 'scFiles.init();',
  $scFiles: {
    printer: null,
    lines: {1: [], 2: []},
    reads: {},  // descriptor: the position it reads from
    init: function() {
      var file = Module['printerFile'];
      if (!file) {
        file = {bytes: new Uint8Array(0), size: 0};
        Module['printerFile'] = file;
      }
      scFiles.printer = file;
    },
    isPrinter: function(path) {
      return path === 'LPT1.PRN' || path === '/LPT1.PRN' || path === './LPT1.PRN';
    },
    append: function(bytes) {
      var file = scFiles.printer;
      if (file.size + bytes.length > file.bytes.length) {
        var grown = new Uint8Array(Math.max(4096, 2 * (file.size + bytes.length)));
        grown.set(file.bytes.subarray(0, file.size));
        file.bytes = grown;
      }
      file.bytes.set(bytes, file.size);
      file.size += bytes.length;
    },
    print: function(fd, byte) {
      var line = scFiles.lines[fd];
      if (byte === 10) {
        (fd === 1 ? out : err)(UTF8ArrayToString(line, 0));
        line.length = 0;
      } else {
        line.push(byte);
      }
    },
  },

  __syscall_open__deps: ['$scFiles'],
  __syscall_open: function(path, flags, varargs) {
    if (!scFiles.isPrinter(UTF8ToString(path))) return -44;  // ENOENT
    if ((flags & 3) !== 0) return 3;  // O_WRONLY, O_RDWR
    var fd = 4;
    while (fd in scFiles.reads) fd++;
    scFiles.reads[fd] = 0;
    return fd;
  },
  __syscall_getcwd: function(buf, size) {
    if (size < 2) return -68;  // ERANGE
    stringToUTF8('/', buf, size);
    return buf;
  },
  __syscall_ioctl: function(fd, op, varargs) { return -59; },  // ENOTTY: no terminal
  __syscall_fcntl64__deps: ['$scFiles'],
  __syscall_fcntl64: function(fd, cmd, varargs) { return (fd >= 0 && fd <= 3) || fd in scFiles.reads ? 0 : -8; },
  __syscall_poll: function(fds, nfds, timeout) {
    for (var i = 0; i < nfds; i++) HEAP16[(fds + 8 * i + 6) >> 1] = HEAP16[(fds + 8 * i + 4) >> 1] & 4;  // POLLOUT
    return nfds;
  },
  __syscall_fstat64: function(fd, buf) { return -8; },  // EBADF
  __syscall_stat64: function(path, buf) { return -44; },
  __syscall_lstat64: function(path, buf) { return -44; },
  __syscall_readlink: function(path, buf, size) { return -44; },
  __syscall_fstatat64: function(dirfd, path, buf, flags) { return -44; },
  __syscall_faccessat: function(dirfd, path, amode, flags) { return -44; },
  __syscall_mkdir: function(path, mode) { return -63; },  // EROFS
  __syscall_unlink: function(path) { return -44; },
  __syscall_chdir: function(path) { return -44; },

  fd_write__deps: ['$scFiles'],
  fd_write: function(fd, iov, iovcnt, pnum) {
    var num = 0;
    for (var i = 0; i < iovcnt; i++) {
      var ptr = HEAPU32[(iov + 8 * i) >> 2], len = HEAPU32[(iov + 8 * i + 4) >> 2];
      if (fd === 3) {
        scFiles.append(HEAPU8.subarray(ptr, ptr + len));
      } else if (fd === 1 || fd === 2) {
        for (var j = 0; j < len; j++) scFiles.print(fd, HEAPU8[ptr + j]);
      } else {
        return 8;  // EBADF
      }
      num += len;
    }
    HEAPU32[pnum >> 2] = num;
    return 0;
  },
  fd_read__deps: ['$scFiles'],
  fd_read: function(fd, iov, iovcnt, pnum) {
    if (!(fd in scFiles.reads)) return 8;  // EBADF
    var file = scFiles.printer, num = 0;
    for (var i = 0; i < iovcnt; i++) {
      var ptr = HEAPU32[(iov + 8 * i) >> 2], len = HEAPU32[(iov + 8 * i + 4) >> 2];
      var from = scFiles.reads[fd], n = Math.min(len, file.size - from);
      if (n <= 0) break;
      HEAPU8.set(file.bytes.subarray(from, from + n), ptr);
      scFiles.reads[fd] = from + n;
      num += n;
    }
    HEAPU32[pnum >> 2] = num;
    return 0;
  },
  fd_seek: function(fd, offsetLow, offsetHigh, whence, newOffset) { return fd === 3 ? 70 : 8; },  // ESPIPE
  fd_close__deps: ['$scFiles'],
  fd_close: function(fd) {
    delete scFiles.reads[fd];
    return 0;
  },
  fd_fdstat_get__deps: ['$scFiles'],
  fd_fdstat_get: function(fd, pbuf) {
    if (fd in scFiles.reads) fd = 3;
    if (fd < 0 || fd > 3) return 8;
    HEAP8[pbuf] = fd === 3 ? 4 : 2;  // a regular file; a character device
    return 0;
  },
});
