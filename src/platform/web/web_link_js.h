// The functions of the page's side of the friend game's link (web_link.js), as
// the C++ side calls them. Every one runs on the game's own stack.
#pragma once

extern "C" {

// Connects to `url` (ws://...; wss:// when the page itself came over https),
// closing a connection still open and dropping its events.
void tq_web_link_open(const char* url);
// One text frame, if the connection is open.
void tq_web_link_send(const char* text);
// Closes the connection (1000) and drops its events.
void tq_web_link_close();
// Moves the next event into `numbers` (kLinkNumbers of them, link_numbers.h)
// and `text` (a Room frame's "CODE TOKEN", NUL-ended, `size` bytes with the
// NUL): 1, or 0 when no event waits.
int tq_web_link_take(double* numbers, char* text, int size);
// Whether an event waits.
int tq_web_link_pending();
// The game's stack pauses (Asyncify) for `ms` milliseconds, or until an event
// of the link waits (at once if one does).
void tq_web_link_wait(int ms);

// The game against a friend that the page asks for (Module.tqFriend): 1 with
// the room's code ("" to make one), the resume token ("" for none) and the
// page's own server as http://host:port/folder/, each NUL-ended in `size`
// bytes; 0 when the page asks for none.
int tq_web_friend(char* code, char* token, char* server, int size);
// The game against the friend has ended (a FriendEnd), and the title follows.
void tq_web_friend_ended(int how);

}  // extern "C"
