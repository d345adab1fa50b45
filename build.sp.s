0000000000000430 <_Z12ScalePicturePKjPjiii>:
	push   %r15
	mov    %rdi,%r15
	push   %r14
	push   %r13
	movslq %ecx,%r13
	push   %r12
	push   %rbp
	movslq %edx,%rbp
	lea    0x0(%r13,%r13,2),%rdx
	push   %rbx
	sub    $0x108,%rsp
	mov    %rsi,0x18(%rsp)
	movslq %r8d,%rsi
	mov    %esi,0x50(%rsp)
	mov    %rsi,%r12
	shl    $0x2,%rsi
	mov    %fs:0x28,%rax
	mov    %rax,0xf8(%rsp)
	xor    %eax,%eax
	cmp    %rsi,%rdx
	jle    8ea <_Z12ScalePicturePKjPjiii+0x4ba>
	movabs $0x5555555555555556,%rax
	movl   $0x0,0x10(%rsp)
	imul   %rsi
	sar    $0x3f,%rsi
	mov    %rdx,%rax
	sub    %rsi,%rax
	sub    %eax,%ecx
	mov    %eax,0x8(%rsp)
	mov    %ecx,%ebx
	shr    $0x1f,%ebx
	add    %ecx,%ebx
	sar    %ebx
	mov    0x8(%rsp),%esi
	cmp    $0x15d,%r12d
	lea    0x90(%rsp),%r14
	setle  %dl
	mov    %r14,%rdi
	cmp    $0x27f,%esi
	setle  %al
	or     %eax,%edx
	mov    %dl,0x7b(%rsp)
	mov    $0x280,%edx
	call   320 <_ZN12_GLOBAL__N_19AxisSpansEii>
	lea    0xc0(%rsp),%rdi
	mov    $0x15e,%edx
	mov    %r12d,%esi
	call   320 <_ZN12_GLOBAL__N_19AxisSpansEii>
	mov    0xc0(%rsp),%rax
	mov    0xd8(%rsp),%r9
	mov    0x90(%rsp),%r14
	mov    %rax,0x48(%rsp)
	mov    0xa8(%rsp),%rax
	mov    %rax,0x20(%rsp)
	mov    0x50(%rsp),%eax
	test   %eax,%eax
	jle    862 <_Z12ScalePicturePKjPjiii+0x432>
	movslq %ebx,%rbx
	mov    $0xffffffff,%r10d
	mov    0x18(%rsp),%rcx
	xor    %esi,%esi
	lea    0x0(,%rbx,4),%rax
	lea    0x0(,%r13,4),%r8
	mov    %rax,0x58(%rsp)
	movslq 0x8(%rsp),%rax
	mov    %r8,%r13
	mov    %rax,%rdi
	add    %rax,%rbx
	shl    $0x2,%rax
	mov    %rax,0x28(%rsp)
	mov    0x10(%rsp),%eax
	shl    $0x2,%rbx
	mov    %edi,%r8d
	mov    %rbx,0x60(%rsp)
	lea    0x0(,%rbp,4),%rbx
	xor    %ebp,%ebp
	lea    (%rax,%r12,1),%edx
	mov    %rbx,0x40(%rsp)
	mov    %r10d,%r12d
	mov    $0xffffffff,%ebx
	mov    %edx,0x54(%rsp)
	mov    %eax,%r10d
	jmp    5f2 <_Z12ScalePicturePKjPjiii+0x1c2>
	cmp    %edi,%r12d
	jne    628 <_Z12ScalePicturePKjPjiii+0x1f8>
	test   %r13,%r13
	je     5dd <_Z12ScalePicturePKjPjiii+0x1ad>
	mov    %rcx,%rdi
	mov    %r13,%rdx
	mov    %r9,0x30(%rsp)
	mov    %r10d,0x18(%rsp)
	mov    %r8d,0x10(%rsp)
	mov    %rsi,0x8(%rsp)
	call   5c6 <_Z12ScalePicturePKjPjiii+0x196>
	mov    0x8(%rsp),%rsi
	mov    0x10(%rsp),%r8d
	mov    0x18(%rsp),%r10d
	mov    0x30(%rsp),%r9
	mov    %rax,%rcx
	mov    0x40(%rsp),%rax
	add    $0x1,%ebp
	add    %rax,%rcx
	cmp    %ebp,0x50(%rsp)
	je     862 <_Z12ScalePicturePKjPjiii+0x432>
	mov    %rcx,%rax
	cmp    %ebp,%r10d
	jg     6be <_Z12ScalePicturePKjPjiii+0x28e>
	cmp    %ebp,0x54(%rsp)
	jle    6be <_Z12ScalePicturePKjPjiii+0x28e>
	mov    %ebp,%edx
	mov    0x48(%rsp),%rax
	sub    %r10d,%edx
	movslq %edx,%rdx
	mov    (%r9,%rdx,4),%edi
	mov    (%rax,%rdx,4),%eax
	mov    %edi,0x18(%rsp)
	cmp    %ebx,%eax
	je     599 <_Z12ScalePicturePKjPjiii+0x169>
	mov    0x58(%rsp),%rbx
	mov    %rcx,%rdx
	lea    (%rbx,%rcx,1),%r12
	cmp    %rcx,%r12
	je     64f <_Z12ScalePicturePKjPjiii+0x21f>
	nopl   0x0(%rax)
	movl   $0xff000000,(%rdx)
	add    $0x4,%rdx
	cmp    %rdx,%r12
	jne    640 <_Z12ScalePicturePKjPjiii+0x210>
	cmpb   $0x0,0x7b(%rsp)
	jne    6e4 <_Z12ScalePicturePKjPjiii+0x2b4>
	movslq %eax,%rdx
	lea    (%rdx,%rdx,4),%rdi
	xor    %edx,%edx
	shl    $0x9,%rdi
	nopw   0x0(%rax,%rax,1)
	movslq (%r14,%rdx,4),%rsi
	lea    (%r15,%rsi,4),%rsi
	mov    (%rsi,%rdi,1),%esi
	mov    %esi,(%r12,%rdx,4)
	add    $0x1,%rdx
	cmp    %edx,%r8d
	jg     670 <_Z12ScalePicturePKjPjiii+0x240>
	mov    0x60(%rsp),%rdi
	lea    0x0(%r13,%rcx,1),%rsi
	lea    (%rdi,%rcx,1),%rdx
	cmp    %rsi,%rdx
	je     6af <_Z12ScalePicturePKjPjiii+0x27f>
	nopl   0x0(%rax,%rax,1)
	movl   $0xff000000,(%rdx)
	add    $0x4,%rdx
	cmp    %rsi,%rdx
	jne    6a0 <_Z12ScalePicturePKjPjiii+0x270>
	mov    0x18(%rsp),%r12d
	mov    %rcx,%rsi
	mov    %eax,%ebx
	jmp    5dd <_Z12ScalePicturePKjPjiii+0x1ad>
	lea    0x0(%r13,%rcx,1),%rdx
	cmp    %rdx,%rcx
	je     5dd <_Z12ScalePicturePKjPjiii+0x1ad>
	nopl   0x0(%rax)
	movl   $0xff000000,(%rax)
	add    $0x4,%rax
	cmp    %rdx,%rax
	jne    6d0 <_Z12ScalePicturePKjPjiii+0x2a0>
	jmp    5dd <_Z12ScalePicturePKjPjiii+0x1ad>
	test   %r8d,%r8d
	jle    688 <_Z12ScalePicturePKjPjiii+0x258>
	movslq %eax,%rsi
	mov    %r12,0x30(%rsp)
	lea    (%rsi,%rsi,4),%rdx
	mov    %rcx,0x70(%rsp)
	mov    %rdx,%rbx
	shl    $0x9,%rdx
	mov    %ebp,0x7c(%rsp)
	mov    %rdx,0x38(%rsp)
	mov    0x18(%rsp),%edx
	shl    $0x7,%rbx
	mov    %r8d,0x80(%rsp)
	sub    %eax,%edx
	mov    %r10d,0x84(%rsp)
	add    %rsi,%rdx
	mov    %r9,0x88(%rsp)
	lea    (%rdx,%rdx,4),%r11
	mov    %r13,0x68(%rsp)
	xor    %edx,%edx
	mov    %rbx,%r13
	shl    $0x9,%r11
	nopl   0x0(%rax)
	movslq (%r14,%rdx,1),%rsi
	mov    0x20(%rsp),%rdi
	lea    (%rsi,%r13,1),%r8
	mov    (%rdi,%rdx,1),%ebp
	mov    %rsi,%r10
	mov    (%r15,%r8,4),%ebx
	mov    %ebx,%edi
	movzbl %bh,%ecx
	shr    $0x10,%edi
	imul   $0x24b,%ecx,%r9d
	mov    0x18(%rsp),%ecx
	movzbl %dil,%edi
	imul   $0x12b,%edi,%edi
	add    %r9d,%edi
	movzbl %bl,%r9d
	imul   $0x72,%r9d,%r9d
	add    %r9d,%edi
	cmp    %ecx,%eax
	jge    820 <_Z12ScalePicturePKjPjiii+0x3f0>
	mov    %ebp,%r9d
	mov    %ebp,0x8(%rsp)
	lea    (%r15,%rsi,4),%r12
	sub    %esi,%r9d
	mov    %rdx,0x10(%rsp)
	add    %r9,%r8
	mov    0x38(%rsp),%r9
	lea    (%r15,%r8,4),%r8
	nopl   0x0(%rax)
	cmp    %r10d,0x8(%rsp)
	jle    808 <_Z12ScalePicturePKjPjiii+0x3d8>
	lea    (%r12,%r9,1),%rcx
	mov    %rcx,%rsi
	cs nopw 0x0(%rax,%rax,1)
	mov    (%rsi),%ecx
	cmp    %ebx,%ecx
	je     7ff <_Z12ScalePicturePKjPjiii+0x3cf>
	mov    %ecx,%edx
	movzbl %ch,%ebp
	shr    $0x10,%edx
	imul   $0x24b,%ebp,%ebp
	movzbl %dl,%edx
	imul   $0x12b,%edx,%edx
	add    %ebp,%edx
	movzbl %cl,%ebp
	imul   $0x72,%ebp,%ebp
	add    %ebp,%edx
	cmp    %edx,%edi
	jae    7ff <_Z12ScalePicturePKjPjiii+0x3cf>
	mov    %edx,%edi
	mov    %ecx,%ebx
	add    $0x4,%rsi
	cmp    %rsi,%r8
	jne    7d0 <_Z12ScalePicturePKjPjiii+0x3a0>
	add    $0xa00,%r9
	add    $0xa00,%r8
	cmp    %r9,%r11
	jne    7b8 <_Z12ScalePicturePKjPjiii+0x388>
	mov    0x10(%rsp),%rdx
	mov    0x30(%rsp),%rdi
	mov    %ebx,(%rdi,%rdx,1)
	add    $0x4,%rdx
	cmp    %rdx,0x28(%rsp)
	jne    748 <_Z12ScalePicturePKjPjiii+0x318>
	mov    0x68(%rsp),%r13
	mov    0x70(%rsp),%rcx
	mov    0x7c(%rsp),%ebp
	mov    0x80(%rsp),%r8d
	mov    0x84(%rsp),%r10d
	mov    0x88(%rsp),%r9
	jmp    688 <_Z12ScalePicturePKjPjiii+0x258>
	test   %r9,%r9
	je     87a <_Z12ScalePicturePKjPjiii+0x44a>
	mov    0xe8(%rsp),%rsi
	mov    %r9,%rdi
	sub    %r9,%rsi
	call   87a <_Z12ScalePicturePKjPjiii+0x44a>
	mov    0x48(%rsp),%rdi
	test   %rdi,%rdi
	je     894 <_Z12ScalePicturePKjPjiii+0x464>
	mov    0xd0(%rsp),%rsi
	sub    %rdi,%rsi
	call   894 <_Z12ScalePicturePKjPjiii+0x464>
	mov    0x20(%rsp),%rdi
	test   %rdi,%rdi
	je     8ae <_Z12ScalePicturePKjPjiii+0x47e>
	mov    0xb8(%rsp),%rsi
	sub    %rdi,%rsi
	call   8ae <_Z12ScalePicturePKjPjiii+0x47e>
	test   %r14,%r14
	je     91a <_Z12ScalePicturePKjPjiii+0x4ea>
	mov    0xf8(%rsp),%rax
	sub    %fs:0x28,%rax
	jne    93f <_Z12ScalePicturePKjPjiii+0x50f>
	mov    0xa0(%rsp),%rsi
	add    $0x108,%rsp
	mov    %r14,%rdi
	pop    %rbx
	pop    %rbp
	sub    %r14,%rsi
	pop    %r12
	pop    %r13
	pop    %r14
	pop    %r15
	jmp    8ea <_Z12ScalePicturePKjPjiii+0x4ba>
	test   %rdx,%rdx
	lea    0x3(%rdx),%rax
	mov    %ecx,0x8(%rsp)
	cmovns %rdx,%rax
	mov    0x50(%rsp),%edx
	xor    %ebx,%ebx
	sar    $0x2,%rax
	sub    %eax,%edx
	mov    %eax,%r12d
	mov    %edx,%eax
	shr    $0x1f,%eax
	add    %edx,%eax
	sar    %eax
	mov    %eax,0x10(%rsp)
	jmp    4ac <_Z12ScalePicturePKjPjiii+0x7c>
	mov    0xf8(%rsp),%rax
	sub    %fs:0x28,%rax
	jne    93f <_Z12ScalePicturePKjPjiii+0x50f>
	add    $0x108,%rsp
	pop    %rbx
	pop    %rbp
	pop    %r12
	pop    %r13
	pop    %r14
	pop    %r15
	ret
	call   944 <_Z12ScalePicturePKjPjiii+0x514>
	mov    %rax,%rbx
	jmp    94c <_Z12ScalePicturePKjPjiii+0x51c>
	nopl   0x0(%rax)

