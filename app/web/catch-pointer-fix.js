// emscripten 3.1.6's JavaScript exception handling hands a `catch (Base* p)` clause the thrown
// pointer itself, not the pointer converted to Base* that the type match computed, so under
// multiple inheritance the handler gets the address of the wrong subobject (the game's service
// container and event bus convert pointers that way). This is the library's own catch record
// with that one case fixed: a pointer converted by the match is returned as converted.
mergeInto(LibraryManager.library, {
  $CatchInfo__deps: ['$ExceptionInfo', '__cxa_is_pointer_type'],
  $CatchInfo: function(ptr) {
    this.free = function() {
      _free(this.ptr);
      this.ptr = 0;
    };
    this.set_base_ptr = function(basePtr) {
      {{{ makeSetValue('this.ptr', '0', 'basePtr', '*') }}};
    };
    this.get_base_ptr = function() {
      return {{{ makeGetValue('this.ptr', '0', '*') }}};
    };
    this.set_adjusted_ptr = function(adjustedPtr) {
      {{{ makeSetValue('this.ptr', Runtime.POINTER_SIZE, 'adjustedPtr', '*') }}};
    };
    this.get_adjusted_ptr_addr = function() {
      return this.ptr + {{{ Runtime.POINTER_SIZE }}};
    };
    this.get_adjusted_ptr = function() {
      return {{{ makeGetValue('this.ptr', Runtime.POINTER_SIZE, '*') }}};
    };
    this.get_exception_ptr = function() {
      var isPointer = {{{ exportedAsmFunc('___cxa_is_pointer_type') }}}(
        this.get_exception_info().get_type());
      if (isPointer) {
        // The match starts from the thrown object's address and, for a pointer caught as a
        // pointer to another type, leaves the converted pointer value in its place.
        var adjusted = this.get_adjusted_ptr();
        if (adjusted !== this.get_base_ptr()) return adjusted;
        return {{{ makeGetValue('this.get_base_ptr()', '0', '*') }}};
      }
      var adjusted = this.get_adjusted_ptr();
      if (adjusted !== 0) return adjusted;
      return this.get_base_ptr();
    };
    this.get_exception_info = function() {
      return new ExceptionInfo(this.get_base_ptr());
    };
    if (ptr === undefined) {
      this.ptr = _malloc({{{ Runtime.POINTER_SIZE * 2 }}});
      this.set_adjusted_ptr(0);
    } else {
      this.ptr = ptr;
    }
  },
});
