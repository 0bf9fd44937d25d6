! A Fortran program against the installed SDK: the module numlib.F90 and the alias import
! library. Prints one line a check and "<build>: 0 failures" when every answer is numlib's.
#define NUMLIB_NUMCALL_STACK 1
#define NUMLIB_NUMCALL_REG 2
#define NUMLIB_NUMFPU_STACK 3
program fortran_consumer
  use numlib
  use, intrinsic :: iso_c_binding
  implicit none
  complex(c_double_complex), target :: r
  type(c_ptr) :: p
  integer :: failures = 0
  p = IF_CDSQRT(r, (-4.0d0, 0.0d0))
  call expect('IF@CDSQRT(-4) is (0, 2)', r == (0.0d0, 2.0d0) .and. c_associated(p))
  p = IF_C16Mul(r, (1.0d0, 2.0d0), (3.0d0, 4.0d0))
  call expect('IF@C16Mul((1, 2), (3, 4)) is (-5, 10)', r == (-5.0d0, 10.0d0))
  call expect('IF@CDABS((3, 4)) is 5', IF_CDABS((3.0d0, 4.0d0)) == 5)
#if NUMLIB_BUILD == NUMLIB_NUMFPU_STACK
  call expect('IF@DSQRT(4) in real(10) is 2', IF_DSQRT(4.0_c_long_double) == 2.0_c_long_double)
  print '(a, i0, a)', 'numfpu_stack: ', failures, ' failures'
#elif NUMLIB_BUILD == NUMLIB_NUMCALL_REG
  print '(a, i0, a)', 'numcall_reg: ', failures, ' failures'
#else
  print '(a, i0, a)', 'numcall_stack: ', failures, ' failures'
#endif
contains
  subroutine expect(what, ok)
    character(*), intent(in) :: what
    logical, intent(in) :: ok
    if (ok) then
      print '(a, t46, a)', what, 'ok'
    else
      print '(a, t46, a)', what, 'WRONG'
      failures = failures + 1
    end if
  end subroutine expect
end program fortran_consumer
